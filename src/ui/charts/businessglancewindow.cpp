/*
 * Shows the business's figures as charts with matching tables and leads from a bar to the window
 * that holds the details. The constructor reads the figures once and makes the wording from them;
 * build() then lays out a chart and a table per ChartKind over the same rows. A click on either
 * goes through openBehind(), which opens the other window and works its controls by object name.
 * Printing and saving take their kinds from chosen() and draw from the same m_figures and m_words,
 * so they match the screen.
 */
#include "ui/charts/businessglancewindow.h"

#include "charts/chartdrawing.h"
#include "charts/glancechart.h"
#include "core/app/appstate.h"
#include "core/charts/businessfigures.h"
#include "core/charts/chartcontent.h"
#include "paint/messenger.h"
#include "paint/pdfexport.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/printersetup.h"
#include "ui/common/texttablemodel.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customerswindow.h"
#include "ui/customers/unpaidinvoiceswindow.h"
#include "ui/inventory/inventorywindow.h"
#include "ui_businessglancewindow.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>

namespace {
/// Clicks a named button of another window, as the user would.
void clickIn(QWidget *window, const char *name)
{
    // The name must match the button's object name in the other window's form; when none is found,
    // nothing happens. click() also does nothing on a disabled button.
    if (auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name)))
        button->click();
}
} // namespace

BusinessGlanceWindow::BusinessGlanceWindow(UiContext &ctx, OpenWindow open, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::BusinessGlanceWindow>()), m_ctx(ctx), m_open(std::move(open))
{
    m_ui->setupUi(this);
    // The window deletes itself when closed, so it must be made with new, and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    BusinessFigures reader(m_ctx.state.db(), m_ctx.state.clock.now());
    m_loaded = true;
    for (ChartKind kind : ChartKinds::all) {
        // A DbError that tests true is a failure. The first one ends the reading, but the window
        // is still built from what m_figures holds by then; callers learn of it from loaded().
        if (DbError e = reader.read(kind, &m_figures)) {
            m_ctx.messenger.beep();
            m_ctx.messenger.show(QStringLiteral("Unable to obtain data\n%1 : %2").arg(e.number).arg(e.description));
            m_loaded = false;
            break;
        }
    }
    // Needs the figures already read, and must itself exist before build() asks it for titles and
    // tables.
    m_words = std::make_unique<ChartContent>(m_figures, QLocale());
    build();
    resize(1100, 720);
}

BusinessGlanceWindow::~BusinessGlanceWindow() = default;

void BusinessGlanceWindow::build()
{
    // chosen() takes index 1 as the first kind, so the form must already hold one entry above
    // these, the one that stands for all charts.
    for (ChartKind kind : ChartKinds::all)
        m_ui->cboChart->addItem(m_words->title(kind));
    connect(m_ui->cmdPrint, &QPushButton::clicked, this, &BusinessGlanceWindow::print);
    connect(m_ui->cmdSavePdf, &QPushButton::clicked, this, &BusinessGlanceWindow::saveAsPdf);
    connect(m_ui->cmdSavePng, &QPushButton::clicked, this, &BusinessGlanceWindow::saveAsPng);
    QGridLayout *grid = m_ui->layoutCharts;
    int at = 0;
    for (ChartKind kind : ChartKinds::all) {
        // The chart carries its title.
        auto *frame = new QFrame;
        frame->setFrameShape(QFrame::StyledPanel);
        auto *inside = new QHBoxLayout(frame);
        auto *view = new QChartView(GlanceChart::make(kind, m_figures, *m_words,
                                                      [this](ChartKind k, int row) { openBehind(k, row); }));
        view->setObjectName(QStringLiteral("chart_%1").arg(ChartKinds::name(kind)));
        view->setAccessibleName(m_words->title(kind));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(480, 320);
        inside->addWidget(view, 2);
        // The figures as a table: beside the chart on request, and always what a
        // screen reader reads (it finds the table when the chart is focused).
        const ReportContent content = m_words->table(kind);
        // A view does not own its model, so the window is made the parent and frees it.
        auto *model = new TextTableModel(this);
        model->setColumnCount(content.colCount);
        model->setRowCount(content.rowCount());
        for (int c = 0; c < content.colCount; ++c)
            model->setHeading(c, content.colHead.at(c));
        for (int r = 0; r < content.rowCount(); ++r)
            for (int c = 0; c < content.colCount; ++c)
                model->setText(r, c, content.cell(r, c));
        auto *table = new QTableView;
        table->setObjectName(QStringLiteral("table_%1").arg(ChartKinds::name(kind)));
        table->setAccessibleName(QStringLiteral("Figures of ") + m_words->title(kind));
        table->setModel(model);
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->resizeColumnsToContents();
        table->setVisible(false);
        // Activating a table row does what a click on its bar does; this relies on table rows and
        // chart rows having the same order.
        connect(table, &QTableView::activated, this, [this, kind](const QModelIndex &i) { openBehind(kind, i.row()); });
        connect(m_ui->chkTables, &QCheckBox::toggled, table, &QWidget::setVisible);
        inside->addWidget(table, 1);
        // Views and tables are stored in the order of ChartKinds::all and looked up by the enum's
        // value, so the two orders must agree.
        m_views.push_back(view);
        m_tableViews.push_back(table);
        // Fills two columns row by row: the fourth chart (at = 3) goes to row 1, column 1, and a
        // fifth (at = 4) to row 2, column 0.
        grid->addWidget(frame, at / 2, at % 2);
        ++at;
    }
}

QChartView *BusinessGlanceWindow::chartView(ChartKind kind) const
{
    // at() throws if the kind has no view, rather than reading past the end.
    return m_views.at(size_t(kind));
}

QTableView *BusinessGlanceWindow::tableView(ChartKind kind) const
{
    return m_tableViews.at(size_t(kind));
}

void BusinessGlanceWindow::openBehind(ChartKind kind, int row)
{
    // The table row follows the click, so that what opens is what is marked.
    tableView(kind)->selectRow(row);
    // Stops negative rows before the casts to size_t below, which would turn -1 into a huge
    // number. The upper limit is checked in each function called, against its own figures.
    if (row < 0)
        return;
    switch (kind) {
    case ChartKind::SalesByMonth:
        return;  // the month's figures are its table row
    case ChartKind::OwedByAge:
        openUnpaid(size_t(row));
        return;
    case ChartKind::TopCustomers:
        openCustomer(size_t(row));
        return;
    case ChartKind::ItemSales:
        openItem(size_t(row));
        return;
    case ChartKind::StockByCategory:
        openCategory(size_t(row));
        return;
    }
}

void BusinessGlanceWindow::openUnpaid(size_t row)
{
    if (row >= m_figures.ages.size())
        return;
    // The cast gives null both when the window did not open and when it is of another type.
    auto *window = qobject_cast<UnpaidInvoicesWindow *>(m_open(QStringLiteral("mnuSalesUnpaid")));
    if (!window)
        return;
    // The unpaid window lists the invoices older than 30, 60 or 90 days.
    static const char *const ages[] = {nullptr, "opSrch_0", "opSrch_1", "opSrch_2"};
    // Row 0 has no search option, so the window just opens; row 2 clicks opSrch_1 and then
    // cmdFind. The table has four entries, so m_figures.ages may hold no more than four.
    if (ages[row]) {
        clickIn(window, ages[row]);
        clickIn(window, "cmdFind");
    }
}

void BusinessGlanceWindow::openCustomer(size_t row)
{
    if (row >= m_figures.customers.size())
        return;
    auto *window = qobject_cast<CustomersWindow *>(m_open(QStringLiteral("mnuSalesCustomers")));
    if (!window)
        return;
    // The kind of search and the number are set first, since the find button acts on both.
    clickIn(window, "opSrch_3");  // Cust#
    if (auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtCust")))
        box->setText(QString::number(m_figures.customers[row].customerId));
    clickIn(window, "cmdFindCust");
}

InventoryWindow *BusinessGlanceWindow::openInventory()
{
    // The one inventory window, brought forward when it is open.
    return qobject_cast<InventoryWindow *>(m_open(QStringLiteral("mnuInventoryItems")));
}

void BusinessGlanceWindow::openItem(size_t row)
{
    const auto &best = m_figures.items.best;
    const auto &slowest = m_figures.items.slowest;
    if (row >= best.size() + slowest.size())
        return;
    // The rows run through best and then slowest: with five in best, row 7 is slowest[2]. The
    // check above keeps the second index in range.
    const QString item = row < best.size() ? best[row].itemNum : slowest[row - best.size()].itemNum;
    InventoryWindow *window = openInventory();
    if (!window)
        return;
    if (auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtItemstrg")))
        box->setText(item);
    clickIn(window, "cmdFindItems");
}

void BusinessGlanceWindow::openCategory(size_t row)
{
    if (row >= m_figures.stock.size())
        return;
    InventoryWindow *window = openInventory();
    if (!window)
        return;
    // Clicked rather than set, so that slots on the box's clicked signal run too. A box already
    // checked is left alone, because a click would turn it off.
    if (auto *use = window->findChild<QCheckBox *>(QStringLiteral("ckUseItemCats")); use && !use->isChecked())
        use->click();
    auto *cats = window->findChild<QComboBox *>(QStringLiteral("cmbCats"));
    if (!cats)
        return;
    const int index = cats->findText(m_figures.stock[row].category);
    // setCurrentIndex() does not send activated, which Qt keeps for the user's own choice, so it
    // is sent by hand. A category missing from the list leaves the window open as it is.
    if (index >= 0) {
        cats->setCurrentIndex(index);
        emit cats->activated(index);
    }
}

std::vector<ChartKind> BusinessGlanceWindow::chosen() const
{
    const int index = m_ui->cboChart->currentIndex();
    // Index 0 and -1 (nothing chosen) both mean all charts; index 3 gives ChartKinds::all[2].
    if (index <= 0)
        return {std::begin(ChartKinds::all), std::end(ChartKinds::all)};
    return {ChartKinds::all[index - 1]};
}

QString BusinessGlanceWindow::askFileName(const QString &caption, const QString &suffix, const QString &filter)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Makes the documents folder if it is missing, so the dialog can start there with a name such
    // as "Business at a glance.pdf".
    QDir().mkpath(folder);
    return m_ctx.dialogs.saveFileName(this, caption, folder + QStringLiteral("/Business at a glance") + suffix, filter);
}

void BusinessGlanceWindow::print()
{
    if (m_ctx.printers.printsOnPrinter()) {
        const std::vector<ChartKind> kinds = chosen();
        // The lambda holds kinds by reference, so it may be used only until printJob() returns.
        m_ctx.printers.printJob(m_ctx.messenger,
                                [&](DrawTarget &t) { return ChartDrawing::tryDraw(t, kinds, m_figures, *m_words); });
        return;
    }
    // No printer installed, or print set-up chose a PDF file.
    QString file = m_ctx.printers.chosenPdfFile();
    if (file.isEmpty())
        file = askFileName(QStringLiteral("Save as PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    // Still empty here means the user cancelled the file dialog, and nothing is written.
    if (!file.isEmpty())
        writePdf(file);
}

void BusinessGlanceWindow::saveAsPdf()
{
    // Asks for a name each time, whereas print() first takes the PDF file chosen in print set-up.
    const QString file = askFileName(QStringLiteral("Save as PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (!file.isEmpty())
        writePdf(file);
}

void BusinessGlanceWindow::saveAsPng()
{
    const QString file = askFileName(QStringLiteral("Save as PNG"), QStringLiteral(".png"), QStringLiteral("PNG images (*.png)"));
    if (!file.isEmpty())
        writePng(file);
}

bool BusinessGlanceWindow::writePdf(const QString &fileName)
{
    const std::vector<ChartKind> kinds = chosen();
    // The page layout comes from the print set-up, so the PDF follows the paper chosen for
    // printing.
    return PdfExport::write(fileName, m_ctx.printers.printer().pageLayout(), 1, m_ctx.messenger,
                            [&](DrawTarget &t) { return ChartDrawing::tryDraw(t, kinds, m_figures, *m_words); });
}

bool BusinessGlanceWindow::writePng(const QString &fileName)
{
    const std::vector<ChartKind> kinds = chosen();
    const bool one = kinds.size() == 1;
    QString error;
    // A single chart gets an image of chart size, several share one of page size. A failure is
    // reported here under the error number PDF files use, so the caller need only look at the
    // result.
    if (ChartDrawing::writePng(fileName, kinds, m_figures, *m_words, one ? ChartDrawing::ChartWidth : ChartDrawing::PageWidth,
                               one ? ChartDrawing::ChartHeight : ChartDrawing::PageHeight, &error))
        return true;
    m_ctx.messenger.beep();
    m_ctx.messenger.show(QString::number(PdfExport::FileError) + QStringLiteral(" : ") + error, QStringLiteral("ERROR"),
                         MsgIcon::Exclamation);
    return false;
}
