/*
 * Shows which invoices are still unpaid after 30, 60 or 90 days, with their sum, and leads from a
 * row to its customer's record. cmdFindClick drives the window: it clears the old result, reads
 * the new one, reports the outcome and hands the rows to the model. m_rowCount must change
 * together with the model, because the popup, the double click and showCustomer rely on it to tell
 * a real invoice from an empty grid. The customer is fetched into the shared custBuffer before the
 * editor opens.
 */
#include "ui/customers/unpaidinvoiceswindow.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/customers/unpaidinvoices.h"
#include "ui/common/contextmenus.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/figurelabel.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customereditor.h"
#include "ui/customers/customermessages.h"
#include "ui/customers/unpaidinvoicemodel.h"
#include "ui_unpaidinvoiceswindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLocale>

namespace {
// The value must equal the entry's position in mnuOvdueOps, as gridPopupRequested compares the
// two.
enum PopupEntry { PopEdit };
} // namespace

UnpaidInvoicesWindow::UnpaidInvoicesWindow(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::UnpaidInvoicesWindow>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    m_opSrch = new QButtonGroup(this);
    // cutoffDays maps these ids to days, so both places have to change together.
    m_opSrch->addButton(m_ui->opSrch_0, 0);
    m_opSrch->addButton(m_ui->opSrch_1, 1);
    m_opSrch->addButton(m_ui->opSrch_2, 2);

    // Counts the window as a user of the data; closeEvent takes it back.
    m_ctx.main.setUserCnt(true);
    m_ctx.messenger.setBusy(false);

    m_model = new UnpaidInvoiceModel(this);
    Grid &g = *m_ui->grid;
    g.setModel(m_model);
    using M = UnpaidInvoiceModel;
    // Room for what the columns hold: a company name of 25 letters, a five-digit
    // number, a date, an amount in the millions, a purchase order of 15.
    g.setColumnWidthText(M::ColCustomer, QStringLiteral("Customer #"));
    g.setColumnWidthText(M::ColName, QString(25, u'a'));
    g.setColumnWidthText(M::ColInvoice, QStringLiteral("Invoice #"));
    g.setColumnWidthText(M::ColDate, QStringLiteral("12/31/2026"));
    g.setColumnWidthText(M::ColAmount, QStringLiteral("0,000,000.00"));
    g.setColumnWidthText(M::ColPurchaseOrder, QString(15, u'a'));
    g.showColAs(M::ColAmount, ShownText::Kind::Money);
    g.setStretchCol(M::ColName);
    showTotal(QString());

    connect(m_ui->cmdFind, &QPushButton::clicked, this, &UnpaidInvoicesWindow::cmdFindClick);
    connect(m_ui->grid, &Grid::popupRequested, this, &UnpaidInvoicesWindow::gridPopupRequested);
    connect(m_ui->grid, &Grid::cellDoubleClickedAt, this, [this] {
        if (m_rowCount > 0)
            showCustomer();
    });
}

// Defined here because deleting the Ui object needs its complete type, which
// ui_unpaidinvoiceswindow.h brings in.
UnpaidInvoicesWindow::~UnpaidInvoicesWindow() = default;

void UnpaidInvoicesWindow::closeEvent(QCloseEvent *event)
{
    // Closing twice must lower the user count once, or it would no longer match the open windows.
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.setUserCnt(false);
    }
    event->accept();
}

bool UnpaidInvoicesWindow::event(QEvent *event)
{
    // Activation drops the busy state, then the event still goes to QWidget for its normal
    // handling.
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

int UnpaidInvoicesWindow::cutoffDays() const
{
    switch (m_opSrch->checkedId()) {
    case 0: return 30;
    case 1: return 60;
    // Covers the third option, id 2, and also the case of no checked button, where checkedId is
    // -1.
    default: return 90;
    }
}

void UnpaidInvoicesWindow::showTotal(const QString &text)
{
    FigureLabel::show(m_ui->lbTotal, text);
}

void UnpaidInvoicesWindow::cmdFindClick()
{
    // One blank row while the file is read.
    m_rowCount = 0;
    // The old rows and total go before the read, so they never stand beside the outcome of a new
    // search.
    m_model->setInvoices({});
    showTotal(QString());
    std::vector<UnpaidInvoice> rows;
    Currency total;
    DbError e;
    UnpaidInvoices::Outcome outcome;
    {
        BusyPointer busy(m_ctx.messenger);
        outcome = UnpaidInvoices(m_ctx.state).find(cutoffDays(), &rows, &total, &e);
    }
    CustomerMessages(m_ctx.messenger).unpaidFound(outcome, e);
    // With no data the label gets the summary for a count of 0, and m_rowCount stays 0, which
    // keeps the row actions off.
    if (outcome == UnpaidInvoices::Outcome::NoData) {
        showTotal(UnpaidInvoices::summary(0, Currency(), QLocale()));
        return;
    }
    // A failure keeps the invoices read before it; their sum is not what is owed.
    BusyPointer busy(m_ctx.messenger);
    // Must precede the move, after which rows.size() would be 0. With 7 invoices read, m_rowCount
    // is 7 and showCustomer accepts rows 1 to 7.
    m_rowCount = qsizetype(rows.size());
    m_model->setInvoices(std::move(rows));
    if (outcome == UnpaidInvoices::Outcome::Found)
        showTotal(UnpaidInvoices::summary(m_rowCount, total, QLocale()));
    // Row 1 is the first invoice; highlighting it across all columns needs at least one row.
    if (m_rowCount > 0)
        m_ui->grid->highlight(1, 0, UnpaidInvoiceModel::Columns - 1);
}

void UnpaidInvoicesWindow::gridPopupRequested(const QPoint &globalPos)
{
    if (m_rowCount == 0)
        return;
    const ContextMenus &menus = m_ctx.menus;
    // The popup returns the user's choice, and entryIndex turns it into a position in mnuOvdueOps;
    // a result other than PopEdit does nothing.
    if (ContextMenus::entryIndex(menus.mnuOvdueOps, m_ctx.dialogs.popup(*menus.mnuOvdueOptions, globalPos)) == PopEdit)
        showCustomer();
}

void UnpaidInvoicesWindow::showCustomer()
{
    const int row = m_ui->grid->currentRow();
    if (row < 1 || row > m_rowCount)
        return;
    // The customer number comes from the cell's text, so the model must keep that column as bare
    // digits.
    const QString number = m_ui->grid->textMatrix(row, UnpaidInvoiceModel::ColCustomer);
    CustomerRec &buf = m_ctx.state.custBuffer;
    DbError e;
    const CustomerRecords::Read read = CustomerRecords(m_ctx.state).fetchRead(number, buf, &e);
    // opened gets the read result and the error, and a false answer stops here, before the editor
    // is shown.
    if (!CustomerMessages(m_ctx.messenger).opened(read, e, number))
        return;
    CustomerEditor::showFor(m_ctx, this, true);
}
