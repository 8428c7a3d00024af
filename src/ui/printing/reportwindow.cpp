/*
 * Shows one built report page by page in a dialog and sends the same content to a printer, a PDF
 * file or a CSV file. setUp() must name the report before the window is first activated, because
 * that event makes showReport() build m_content, lay out the pages and show the current one.
 * Paging, searching, painting and output return at once until m_built is set. m_pages holds the
 * first content row of each page, and m_page indexes it. A font change lays the pages out again,
 * while resizing changes the magnification alone.
 */
#include "ui/printing/reportwindow.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportcsv.h"
#include "paint/pdfexport.h"
#include "paint/printmessages.h"
#include "paint/surfacetarget.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/modaldialog.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"
#include "ui_reportwindow.h"
#include "ui/common/windowplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStandardPaths>
#include <QTimer>

namespace {
// The window's design size, in twips.
constexpr int DesignWidth = 5055;
constexpr int DesignHeight = 6000;
// At 96 dots per inch the design size comes to 5055 * 96 / 1440 = 337 by 6000 * 96 / 1440 = 400
// pixels.
constexpr int TwipsPerInch = 1440;

qreal pixelsPerPoint(const QWidget *w)
{
    return w->logicalDpiY() / 72.0;
}
} // namespace

// m_engine is constructed from m_content, so the header must keep m_content declared before it.
// The window is sized here, but the report is built later, on the first activation in event().
ReportWindow::ReportWindow(UiContext &ctx, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReportWindow>()), m_ctx(ctx), m_engine(m_content)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->reportLayout->setMenuBar(m_ui->menuBar);
    m_ui->picReport->setPainter([this](QPainter &p, const QSize &area) { paintReport(p, area); });
    m_fontEntries = {m_ui->mnuFontOp_0, m_ui->mnuFontOp_1, m_ui->mnuFontOp_2};
    for (int i = 0; i < m_fontEntries.size(); ++i)
        connect(m_fontEntries.at(i), &QAction::triggered, this, [this, i] { chooseFont(i); });
    connect(m_ui->mnuSetup, &QAction::triggered, this, &ReportWindow::setup);
    connect(m_ui->mnuPrint, &QAction::triggered, this, &ReportWindow::print);
    connect(m_ui->mnuSavePdf, &QAction::triggered, this, &ReportWindow::saveAsPdf);
    connect(m_ui->mnuExportCsv, &QAction::triggered, this, &ReportWindow::exportCsv);
    connect(m_ui->mnuNextPage, &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(m_ui->mnuPrevPage, &QAction::triggered, this, [this] { showPage(m_page - 1); });
    connect(m_ui->mnuGoToPage, &QAction::triggered, this, &ReportWindow::goToPage);
    connect(m_ui->mnuFind, &QAction::triggered, this, &ReportWindow::find);
    connect(m_ui->mnuExit, &QAction::triggered, this, &QDialog::reject);

    // The report is laid out on the design's page and shown magnified until its
    // body text is at least the size of the program's own text.
    m_surface = QSize(DesignWidth * logicalDpiX() / TwipsPerInch, DesignHeight * logicalDpiY() / TwipsPerInch);
    m_ui->scrReport->viewport()->installEventFilter(this);
    m_drawn = false;
    m_engine.repFont = m_ctx.state.userSettings.repFont;
    checkFontEntry();
    // This must come before the sizing below: zoom() divides by the screen font size that is set
    // here.
    fitScreenFont();
    // Room for the frame and, when the page is taller than the screen, the scroll bar.
    const int frame = 2 * m_ui->scrReport->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_ui->scrReport);
    // An empty QSize asks zoom() for the magnification that readability alone needs, since the
    // window has no size to fit yet.
    const QSize client = (QSizeF(m_surface) * zoom(QSize())).toSize() + QSize(frame + bar, frame);
    resize(client.expandedTo(QSize(m_ui->menuBar->sizeHint().width(), 0))
           + QSize(0, m_ui->menuBar->sizeHint().height() + m_ui->lbPage->sizeHint().height()));
    fitPicture();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setUp(int kind, int option)
{
    m_repType = kind;
    m_repOption = option;
}

// Maps the stored font size to a menu entry: 8, 10 and 12 give 0, 1 and 2, as in (12 - 8) / 2 = 2.
// A size outside 8 to 12 checks medium, and 9 or 11 checks no entry.
void ReportWindow::checkFontEntry()
{
    const int font = m_ctx.state.userSettings.repFont;
    int checked = -1;
    if (font < 8 || font > 12)
        checked = 1;
    else if (font % 2 == 0)
        checked = (font - 8) / 2;
    for (int i = 0; i < m_fontEntries.size(); ++i)
        m_fontEntries.at(i)->setChecked(i == checked);
}

// Lets the engine choose the screen font from the printer's page and the window's design surface.
// Neither target is given a painter, as this is measuring only. done() clears the status text
// again.
void ReportWindow::fitScreenFont()
{
    QPrinter &printer = m_ctx.printers.printer();
    SurfaceTarget paper(printer.pageLayout(), printer.resolution());
    SurfaceTarget window(m_surface, pixelsPerPoint(m_ui->picReport));
    m_engine.fitScreenFont(paper, window);
    m_ctx.main.setStatus(QStringLiteral("Waiting to print report"));
}

bool ReportWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !m_drawn) {
        refreshCaption();
        // Set before showReport(), because a message box shown there can activate this window
        // again and would otherwise start a second build.
        m_drawn = true;
        showReport();
        m_ctx.messenger.setBusy(false);
    }
    return QDialog::event(e);
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_ui->scrReport->viewport() && e->type() == QEvent::Resize)
        fitPicture();
    return QDialog::eventFilter(watched, e);
}

// With a 9-point program font and a screen font of 6, readable is 1.5. On a 337 by 400 surface, a
// room of 674 by 800 gives wholePage 2, which wins; a room of 337 by 400 gives 1, so 1.5 stands
// and the page is scrolled. The qMax on the font size prevents a division by zero.
qreal ReportWindow::zoom(const QSize &room) const
{
    const qreal readable = font().pointSizeF() / qMax(1, m_engine.screenFontSize);
    if (room.isEmpty())
        return qMax<qreal>(1.0, readable);
    const qreal wholePage =
        qMin(qreal(room.width()) / m_surface.width(), qreal(room.height()) / m_surface.height());
    return qMax(wholePage, readable);
}

void ReportWindow::fitPicture()
{
    const QSize shown = (QSizeF(m_surface) * zoom(m_ui->scrReport->viewport()->size())).toSize();
    m_ui->picReport->resize(shown.expandedTo(QSize(1, 1)));
}

void ReportWindow::refreshCaption()
{
    const QPrinter &printer = m_ctx.printers.printer();
    const QString device = printer.printerName().isEmpty() ? QStringLiteral("PDF file") : printer.printerName();
    setWindowTitle(QStringLiteral("PRINTER:") + device);
}

void ReportWindow::showReport()
{
    if (!m_built) {
        ReportBuilder::Outcome built;
        {
            // The inner block ends the busy pointer before a failure message can appear.
            BusyPointer busy(m_ctx.messenger);
            built = ReportBuilder(m_ctx.state).build(m_repType, m_repOption, m_content);
        }
        m_built = built.ok();
        if (!m_built) {
            PrintMessages::tell(m_ctx.messenger, built);
            reject();
            return;
        }
    }
    m_failureReported = false;
    layoutPages();
    fitPicture();
}

void ReportWindow::layoutPages()
{
    // The window pages as the printer does, so that "Page N of M" counts printed pages.
    QPrinter &printer = m_ctx.printers.printer();
    SurfaceTarget paper(printer.pageLayout(), printer.resolution());
    SurfaceTarget window(m_surface, pixelsPerPoint(m_ui->picReport));
    m_engine.fitScreenFont(paper, window);
    m_pages = m_engine.paginateForWindow(paper, window);
    // The new layout can have fewer pages than the last, so showPage() brings m_page back into
    // range: index 6 in a 5-page layout becomes 4.
    showPage(m_page);
}

void ReportWindow::showPage(int page)
{
    if (!m_built)
        return;
    // Requests past either end stop at the end: in a 4-page report, 9 gives 3 and -1 gives 0.
    m_page = qBound(0, page, int(m_pages.size()) - 1);
    m_ui->lbPage->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(m_pages.size()));
    m_ui->mnuNextPage->setEnabled(m_page + 1 < m_pages.size());
    m_ui->mnuPrevPage->setEnabled(m_page > 0);
    m_ui->scrReport->verticalScrollBar()->setValue(0);
    m_ui->picReport->update();
}

void ReportWindow::goToPage()
{
    if (!m_built)
        return;
    ModalDialog<QInputDialog> ask(this);
    ask->setWindowTitle(QStringLiteral("Go to page"));
    ask->setInputMode(QInputDialog::IntInput);
    ask->setLabelText(QStringLiteral("Page (1 to %1):").arg(pageCount()));
    ask->setIntRange(1, pageCount());
    ask->setIntValue(m_page + 1);
    if (m_ctx.dialogs.exec(*ask) == QDialog::Accepted && ask)
        showPage(ask->intValue() - 1);
}

void ReportWindow::find()
{
    if (!m_built)
        return;
    ModalDialog<QInputDialog> ask(this);
    ask->setWindowTitle(QStringLiteral("Find"));
    ask->setLabelText(QStringLiteral("Find a name or number:"));
    ask->setTextValue(m_findText);
    if (m_ctx.dialogs.exec(*ask) != QDialog::Accepted || !ask || ask->textValue().trimmed().isEmpty())
        return;
    m_findText = ask->textValue().trimmed();
    const int found = pageHolding(m_findText, m_page + 1);
    if (found < 0) {
        m_ctx.messenger.alert(QStringLiteral("\"%1\" is not in the report").arg(m_findText), QStringLiteral("Find"),
                              MsgIcon::Information);
        return;
    }
    showPage(found);
}

// With m_pages 0, 40, 80 and 100 rows, page 1 covers rows 40 to 79 and page 2 rows 80 to 99.
// Starting from 3, the remainder makes the order 0, 1, 2, so find() on the last page starts over
// and tests the page shown last. With no pages the result is -1 and no remainder is taken; from
// must not be negative.
int ReportWindow::pageHolding(const QString &text, int from) const
{
    const int pages = int(m_pages.size());
    const int rows = m_content.rowCount();
    for (int k = 0; k < pages; ++k) {
        const int page = (from + k) % pages;
        const int last = page + 1 < pages ? m_pages.at(page + 1) : rows;
        for (int row = m_pages.at(page); row < last; ++row) {
            for (int col = 0; col < m_content.colCount; ++col) {
                if (m_content.cell(row, col).contains(text, Qt::CaseInsensitive))
                    return page;
            }
        }
    }
    return -1;
}

void ReportWindow::paintReport(QPainter &painter, const QSize &area)
{
    if (!m_built)
        return;
    // The design's page at the picture's magnification.
    const qreal scale = qreal(area.width()) / m_surface.width();
    // A picture 674 pixels wide on a 337-pixel surface is painted at scale 2. The width is enough,
    // since fitPicture() keeps the surface's proportions.
    painter.scale(scale, scale);
    SurfaceTarget window(painter, m_surface, pixelsPerPoint(m_ui->picReport));
    const std::optional<DrawFailure> failure =
        m_engine.tryDrawPage(window, ReportSurface::Window, m_pages, m_page);
    // Painting repeats, so the flag holds failures to one message until showReport() lays the
    // report out again.
    if (failure && !m_failureReported) {
        // A modal message must not run inside a paint event.
        m_failureReported = true;
        // The failure is copied, as the local is gone when the timer fires. Naming this window as
        // the context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this, f = *failure] { PrintMessages::tell(m_ctx.messenger, f); });
    }
}

// index must be 0 to 2, giving the sizes 8, 10 and 12. The choice goes into the user settings,
// which print() and writePdf() read again. Before the report is built, no pages are laid out.
void ReportWindow::chooseFont(int index)
{
    m_ctx.state.userSettings.repFont = qint16(8 + 2 * index);
    m_engine.repFont = m_ctx.state.userSettings.repFont;
    for (int i = 0; i < m_fontEntries.size(); ++i)
        m_fontEntries.at(i)->setChecked(i == index);
    fitScreenFont();
    if (m_built)
        showReport();
}

void ReportWindow::setup()
{
    m_ctx.printers.run(m_ctx.dialogs, m_ctx.state, this);
    refreshCaption();
}

void ReportWindow::print()
{
    if (!m_built)
        return;
    m_engine.repFont = m_ctx.state.userSettings.repFont;
    if (m_ctx.printers.printsOnPrinter()) {
        m_ctx.printers.printJob(m_ctx.messenger,
                                [&](DrawTarget &t) { return m_engine.tryRender(t, ReportSurface::Printer); });
        return;
    }
    // No printer installed, or print set-up chose a PDF file.
    QString file = m_ctx.printers.chosenPdfFile();
    // A file chosen in print set-up is used without asking. Otherwise the user is asked, and an
    // empty answer writes nothing.
    if (file.isEmpty())
        file = askFileName(QStringLiteral("Save as PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (!file.isEmpty())
        writePdf(file);
}

void ReportWindow::saveAsPdf()
{
    if (!m_built)
        return;
    const QString file =
        askFileName(QStringLiteral("Save as PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (!file.isEmpty())
        writePdf(file);
}

bool ReportWindow::writePdf(const QString &fileName)
{
    m_engine.repFont = m_ctx.state.userSettings.repFont;
    return PdfExport::write(fileName, m_ctx.printers.printer().pageLayout(), 1, m_ctx.messenger,
                            [this](DrawTarget &t) { return m_engine.tryRender(t, ReportSurface::Printer); });
}

void ReportWindow::exportCsv()
{
    if (!m_built)
        return;
    // The CSV comes from m_content itself, so the font, the page layout and the page shown play no
    // part in it.
    const QString file =
        askFileName(QStringLiteral("Export CSV"), QStringLiteral(".csv"), QStringLiteral("CSV files (*.csv)"));
    if (file.isEmpty())
        return;
    QString error;
    if (!ReportCsv::write(m_content, file, &error))
        PrintMessages::tell(m_ctx.messenger, DrawFailure(PdfExport::FileError, error));
}

// A title "Sales 3/4" with the suffix ".pdf" becomes "Sales 3-4.pdf". Replacing comes before
// simplified(), so a tab or line break inside the title turns into a dash, not a space. A title
// that is empty after this gives "Report".
QString ReportWindow::proposedFileName(const QString &suffix) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // The title's dates hold "/", which a file name cannot.
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString name = m_content.repTitle;
    name.replace(unsafe, QStringLiteral("-"));
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return QDir(folder).filePath(name + suffix);
}

QString ReportWindow::askFileName(const QString &caption, const QString &suffix, const QString &filter)
{
    const QString proposed = proposedFileName(suffix);
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    return m_ctx.dialogs.saveFileName(this, caption, proposed, filter);
}

// Accepting, rejecting and closing the dialog end here, so the status text is cleared on each way
// out.
void ReportWindow::done(int result)
{
    m_ctx.main.setStatus(QString());
    QDialog::done(result);
}
