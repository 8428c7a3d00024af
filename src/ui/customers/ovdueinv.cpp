/*
 * Lists the unpaid invoices past a chosen age and opens the customer behind a row. A find empties
 * the grid, queries UnpaidInvoices with the cutoff of the checked option, then fills
 * UnpaidInvoiceModel and the total label. RowCount ties the steps together: it holds the number of
 * real invoices, and the popup, the double click and showCustomer do nothing while it is 0.
 * SetUserCnt(true) in the constructor is paired with one SetUserCnt(false) on closing.
 */
#include "ui/customers/ovdueinv.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/customers/unpaidinvoices.h"
#include "ui/common/contextmenus.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/figurelabel.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customeredit.h"
#include "ui/customers/customermessages.h"
#include "ui/customers/unpaidinvoicemodel.h"
#include "ui_ovdueinv.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLocale>

namespace {
// Compared with the index that entryIndex finds in mnuOvdueOps, so the order here must follow that
// menu: PopEdit is 0.
enum PopupEntry { PopEdit };
} // namespace

OvDueInv::OvDueInv(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::OvDueInv>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    m_opSrch = new QButtonGroup(this);
    // The ids given here are what CutoffDays switches on; renumbering a button changes the age
    // searched for.
    m_opSrch->addButton(m_ui->opSrch_0, 0);
    m_opSrch->addButton(m_ui->opSrch_1, 1);
    m_opSrch->addButton(m_ui->opSrch_2, 2);

    m_ctx.main.SetUserCnt(true);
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

    connect(m_ui->cmdFind, &QPushButton::clicked, this, &OvDueInv::cmdFind_Click);
    connect(m_ui->grid, &Grid::popupRequested, this, &OvDueInv::gridPopupRequested);
    // The grid can be double-clicked while it lists no invoice, so the count is checked first.
    connect(m_ui->grid, &Grid::cellDoubleClickedAt, this, [this] {
        if (RowCount > 0)
            showCustomer();
    });
}

OvDueInv::~OvDueInv() = default;

void OvDueInv::closeEvent(QCloseEvent *event)
{
    // A widget can get more than one close event; the flag keeps the second from counting the
    // window out again.
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.SetUserCnt(false);
    }
    event->accept();
}

bool OvDueInv::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

int OvDueInv::CutoffDays() const
{
    // Ids 0 and 1 give 30 and 60 days; id 2 gives 90, and so does -1, which QButtonGroup returns
    // when no button is checked.
    switch (m_opSrch->checkedId()) {
    case 0: return 30;
    case 1: return 60;
    default: return 90;
    }
}

void OvDueInv::showTotal(const QString &text)
{
    FigureLabel::show(m_ui->lbTotal, text);
}

void OvDueInv::cmdFind_Click()
{
    // One blank row while the file is read.
    RowCount = 0;
    m_model->setInvoices({});
    showTotal(QString());
    std::vector<UnpaidInvoice> rows;
    Currency total;
    DbError e;
    UnpaidInvoices::Outcome outcome;
    {
        // The inner block ends this BusyPointer before unpaidFound reports the outcome.
        BusyPointer busy(m_ctx.messenger);
        outcome = UnpaidInvoices(m_ctx.state).Find(CutoffDays(), &rows, &total, &e);
    }
    CustomerMessages(m_ctx.messenger).unpaidFound(outcome, e);
    if (outcome == UnpaidInvoices::Outcome::NoData) {
        showTotal(UnpaidInvoices::summary(0, Currency(), QLocale()));
        return;
    }
    // A failure keeps the invoices read before it; their sum is not what is owed.
    BusyPointer busy(m_ctx.messenger);
    // Counted before the move on the next line, which leaves the vector empty. If the read fails
    // after 4 invoices, RowCount is 4 and the rows are shown, but the total stays blank.
    RowCount = qsizetype(rows.size());
    m_model->setInvoices(std::move(rows));
    if (outcome == UnpaidInvoices::Outcome::Found)
        showTotal(UnpaidInvoices::summary(RowCount, total, QLocale()));
    if (RowCount > 0)
        m_ui->grid->highlight(1, 0, UnpaidInvoiceModel::Columns - 1);
}

void OvDueInv::gridPopupRequested(const QPoint &globalPos)
{
    if (RowCount == 0)
        return;
    const ContextMenus &menus = m_ctx.menus;
    if (ContextMenus::entryIndex(menus.mnuOvdueOps, m_ctx.dialogs.popup(*menus.mnuOvdueOptions, globalPos)) == PopEdit)
        showCustomer();
}

void OvDueInv::showCustomer()
{
    // Grid rows count from 1 here: with 3 invoices, rows 1 to 3 pass, while 0 and 4 are turned
    // away.
    const int row = m_ui->grid->Row();
    if (row < 1 || row > RowCount)
        return;
    const QString number = m_ui->grid->TextMatrix(row, UnpaidInvoiceModel::ColCustomer);
    // A reference, so the fetch fills the shared CustBuffer itself. It has to come before showFor,
    // which is handed the context but no record.
    CustomerRec &buf = m_ctx.state.CustBuffer;
    DbError e;
    const CustomerRecords::Read read = CustomerRecords(m_ctx.state).fetchRead(number, buf, &e);
    if (!CustomerMessages(m_ctx.messenger).opened(read, e, number))
        return;
    CustomerEdit::showFor(m_ctx, this, true);
}
