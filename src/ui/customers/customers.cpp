/*
 * Runs the customers window: it searches for customers, lists them, and shows the chosen
 * customer's quotes with the actions on them. findClicked() fills m_customers, fillCustomerLines()
 * turns it into sorted lines, and a change of line runs customerChosen(), which reads the customer
 * and then loads the quote grid. Grid rows count from 1 and SelQuoteRow 0 means no quote is
 * selected, while records in m_quotes count from 0. m_quote is one working record that the quote
 * actions refill before use, and CustBuffer carries a customer to and from the edit dialog.
 */
#include "ui/customers/customers.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "paint/messenger.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customersearch.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/quotestore.h"
#include "ui/common/blackonwhite.h"
#include "ui/common/contextmenus.h"
#include "ui/common/csvtransfer.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/figurelabel.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customeredit.h"
#include "ui/customers/customerlinesmodel.h"
#include "ui/customers/customermessages.h"
#include "ui/customers/quotelistmodel.h"
#include "paint/quotemessages.h"
#include "ui/printing/mailsender.h"
#include "ui/printing/preview.h"
#include "ui/quotes/quotedit.h"
#include "ui/quotes/quoteeditorhost.h"
#include "ui_customers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QScreen>
#include <QListView>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

using Q = QuoteListModel;
// The values are positions in mnuCustGridOps, used both to change entries and to decode the
// choice, so a change of the menu's order has to be made here too.
enum PopupEntry { PopEdit, PopDelete, PopPrint, PopInvoice, PopPaid, PopEmail };

/// A line's text folded for sorting; most lines are plain ASCII, folded by hand.
QString sortKey(const QString &text)
{
    // The buffer is filled letter by letter, "Smith" becoming "smith" by adding 32 to the code of
    // the capital. The first character from 0x80 up drops it and has the whole text folded by Qt.
    QString key(text.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return text.toCaseFolded();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    return key;
}

QuoteListRow listRow(const QuoteRec &quote)
{
    return {quote.QuoteNum, quote.Date, quote.PurchaseOrder, quote.Invoiced, quote.Paid};
}

const QString &hintText()
{
    static const QString text = QStringList{
        QStringLiteral("In the SPECIFY CUSTOMERS section, specify what"),
        QStringLiteral("to search by, what to search for, then click FIND."),
        QString(),
        QStringLiteral("For customer numbers or quote/invoice numbers the "),
        QStringLiteral("customer is immediately displayed, otherwise you "),
        QStringLiteral("select a customer in the SELECT CUSTOMER section."),
        QStringLiteral("Data for the selected customer is displayed."),
        QString(),
        QStringLiteral("Left click on a row to select the quote/invoice."),
        QStringLiteral("Right click on the grid for menu options."),
        QString(),
        QStringLiteral("INVOICE designates a quote as an invoice (needed"),
        QStringLiteral("for inventory. & sales tracking)."),
        QString(),
        QStringLiteral("PAID designates a paid invoice (needed to find"),
        QStringLiteral("unpaid invoices)."),
    }.join(u'\n');
    return text;
}

// Loads a stored quote, telling why when it cannot.
bool loadQuote(UiContext &ctx, QuoteRec &quote)
{
    const QuoteStore::LoadOutcome loaded = QuoteStore(ctx.state).LoadQuote(quote);
    QuoteMessages::tellLoadFailure(ctx.messenger, loaded, quote.QuoteNum);
    return loaded.ok();
}

} // namespace

Customers::Customers(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::Customers>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    BlackOnWhite::apply({m_ui->cmbAcct, m_ui->txtCust, m_ui->cmbCust, m_ui->Grid});
    m_lines = new CustomerLinesModel(this);
    m_ui->cmbCust->setModel(m_lines);
    // Lines of one height in a fixed-pitch font: the open list lays out without measuring each.
    if (auto *view = qobject_cast<QListView *>(m_ui->cmbCust->view()))
        view->setUniformItemSizes(true);

    m_opSrch = new QButtonGroup(this);
    const QList<QRadioButton *> modes{m_ui->opSrch_0, m_ui->opSrch_1, m_ui->opSrch_2,
                                      m_ui->opSrch_3, m_ui->opSrch_4, m_ui->opSrch_5};
    // The ids are the search modes: findClicked() hands the checked id to CustomerSearch, so the
    // order of the buttons matters.
    for (int i = 0; i < modes.size(); ++i)
        m_opSrch->addButton(modes.at(i), i);
    m_opSelectCust = new QButtonGroup(this);
    m_opSelectCust->addButton(m_ui->opSelectCust_0, 0);
    m_opSelectCust->addButton(m_ui->opSelectCust_1, 1);

    // Option clicks made while loading are not the user's.
    m_loading = true;
    const UserPrefs &prefs = m_ctx.state.UserSettings;
    // button() returns null for a stored preference that matches no id, and no button is checked
    // from here then.
    if (QAbstractButton *b = m_opSrch->button(prefs.CSrch))
        b->setChecked(true);
    if (QAbstractButton *b = m_opSelectCust->button(prefs.CSelect))
        b->setChecked(true);
    m_loading = false;
    // checkedId() is -1 with no button checked, and qMax() turns that into mode 0.
    showSearchBox(qMax(0, m_opSrch->checkedId()));

    m_ctx.main.SetUserCnt(true);
    // The room of the customer list and the quote grid that a search shows is kept
    // while they are hidden, so the window keeps its size when they appear.
    for (QWidget *shownLater : {static_cast<QWidget *>(m_ui->frmCustomer), static_cast<QWidget *>(m_ui->ckCopyNew)}) {
        QSizePolicy keep = shownLater->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        shownLater->setSizePolicy(keep);
    }

    // Fills the account list now; the import menu runs the same function again so that the list
    // follows AccountList after an import.
    customersImported();
    CsvTransfer::addMenu(m_ctx, this, CsvTransfer::Kind::Customers, [this] { customersImported(); });

    showCount(0);
    CurCustNumber = QStringLiteral("-1");
    m_ui->frmCustomer->hide();
    m_ui->ckCopyNew->hide();
    prepareGrid();

    // The search appends its own wildcard; Enter runs the search.
    InputValidator::install(m_ui->txtCust, m_ctx.messenger, InputValidator::allBut(u'*'));
    connect(m_ui->txtCust, &QLineEdit::returnPressed, this, &Customers::findClicked);

    connect(m_opSrch, &QButtonGroup::idClicked, this, &Customers::searchModeClicked);
    connect(m_opSelectCust, &QButtonGroup::idClicked, this, &Customers::listOrderClicked);
    connect(m_ui->cmdFindCust, &QPushButton::clicked, this, &Customers::findClicked);
    connect(m_ui->cmdHint, &QPushButton::clicked, this, &Customers::hintClicked);
    // Choosing the customer already chosen reads it again, so that what other
    // copies changed shows; a choice that changes the line reads it only once.
    connect(m_ui->cmbCust, &QComboBox::currentIndexChanged, this, [this] {
        // The combo signals the change before the activation. Picking another line reads here and
        // sets the flag, which makes the activation skip; picking the same line sends the
        // activation alone, and that one reads.
        m_readByChange = true;
        customerChosen();
    });
    connect(m_ui->cmbCust, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_readByChange, false))
            customerChosen();
    });
    m_ui->cmbCust->view()->installEventFilter(this);
    connect(m_ui->Grid, &Grid::cellClickedAt, this, [this](int row, int) { gridClicked(row); });
    connect(m_ui->Grid, &Grid::currentRowMoved, this, &Customers::gridClicked);
    connect(m_ui->Grid, &Grid::cellDoubleClickedAt, this, [this](int row, int) { gridDoubleClicked(row); });
    connect(m_ui->Grid, &Grid::popupRequested, this, &Customers::gridPopupRequested);
    // Ctrl+P prints the highlighted quote, as the grid's Print entry does.
    auto *print = new QAction(this);
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QAction::triggered, this, [this] {
        // Without a selected quote SelQuoteNumber may still name an earlier one, so the shortcut
        // does nothing then.
        if (SelQuoteRow != 0 && QuoteCount != 0)
            printQuote();
    });
    addAction(print);
    connect(m_ui->cmdNewQuote, &QPushButton::clicked, this, &Customers::newQuoteClicked);
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, &Customers::deleteCustomerClicked);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &Customers::newCustomerClicked);
    connect(m_ui->cmdEdit, &QPushButton::clicked, this, &Customers::editCustomerClicked);
}

Customers::~Customers() = default;

void Customers::closeEvent(QCloseEvent *event)
{
    // A window can be closed more than once; m_unloaded makes the SetUserCnt(false) that answers
    // the constructor's SetUserCnt(true) run a single time.
    if (!m_unloaded) {
        m_unloaded = true;
        CurAccount.clear();
        SelectedName.clear();
        m_ctx.main.SetUserCnt(false);
    }
    event->accept();
}

// selectLine() changes the line from code, which sets the flag with no activation to clear it.
// Clearing it as the list opens keeps the user's next pick from being skipped.
bool Customers::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens: whatever the user picks there is the user's choice.
    if (watched == m_ui->cmbCust->view() && event->type() == QEvent::Show)
        m_readByChange = false;
    return QWidget::eventFilter(watched, event);
}

bool Customers::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    // A new window starts where the user types: the search box (or the account list).
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // The focus goes on to the proxy that showSearchBox() chose.
        setFocus();
    }
    return QWidget::event(event);
}

bool Customers::byName() const
{
    return m_opSelectCust->checkedId() == 1;
}

// ---- search -------------------------------------------------------------

void Customers::showSearchBox(int mode)
{
    const bool account = mode == CustomerSearch::Account;
    m_ui->cmbAcct->setVisible(account);
    m_ui->txtCust->setVisible(!account);
    setFocusProxy(account ? static_cast<QWidget *>(m_ui->cmbAcct) : m_ui->txtCust);
}

void Customers::searchModeClicked(int index)
{
    if (m_loading)
        return;
    showSearchBox(index);
    m_ctx.state.UserSettings.CSrch = qint16(index);
    if (index != CustomerSearch::Account)
        m_ui->txtCust->setFocus();
}

void Customers::findClicked()
{
    const int mode = qMax(0, m_opSrch->checkedId());
    CustomerSearch::Outcome out;
    {
        // The inner block ends the busy pointer before searched() can open a message.
        BusyPointer busy(m_ctx.messenger);
        out = CustomerSearch(m_ctx.state).Find(mode, m_ui->txtCust->text(), m_ui->cmbAcct->currentText());
    }
    if (!CustomerMessages(m_ctx.messenger).searched(out)) {
        // An empty result sets the count to 0. The other failures leave the count, the list and
        // the selection of the previous search as they were.
        if (out.kind == CustomerSearch::Outcome::NothingFound) {
            showCount(0);
            if (mode != CustomerSearch::Account)
                m_ui->txtCust->setFocus();
        }
        return;
    }
    showCount(int(out.entries.size()));
    SetCustomerSelection(false);
    m_customers.assign(out.entries);
    fillCustomerLines();
    m_ui->frmCustomer->show();
    if (out.selectFirst)
        selectLine(0);
    else
        m_ui->cmbCust->setFocus();
}

void Customers::showCount(int found)
{
    FigureLabel::show(m_ui->lbCustCnt, CustomerSearch::countLabel(found), QString::number(found));
}

void Customers::customersImported()
{
    const QSignalBlocker quiet(m_ui->cmbAcct);
    m_ui->cmbAcct->clear();
    for (const QString &name : m_ctx.state.AccountList)
        m_ui->cmbAcct->addItem(name);
    m_ui->cmbAcct->model()->sort(0);
    // Adding items makes the combo choose one by itself; -1 undoes that, so an account search
    // needs a choice by the user.
    m_ui->cmbAcct->setCurrentIndex(-1);
}

void Customers::hintClicked()
{
    m_ctx.messenger.show(hintText(), QStringLiteral("Hints"), MsgIcon::Information);
}

// ---- the customer list --------------------------------------------------

QString Customers::FormatEntry(const QString &name, const QString &company, const QString &number) const
{
    return CustomerList::FormatEntry(name, company, number, byName());
}

// The list is sorted, so a line's position says nothing about its entry; the index comes from the
// line's item data. With no line chosen the result is 0, the same as for the first entry, so
// callers have to know that a line is chosen.
int Customers::SelectedIndex() const
{
    const int line = m_ui->cmbCust->currentIndex();
    return line < 0 ? 0 : m_ui->cmbCust->itemData(line).toInt();
}

void Customers::fillCustomerLines()
{
    // The list is sorted by its text, ignoring case; every line carries its entry's index.
    const QList<QPair<QString, int>> all = m_customers.lines(byName());
    std::vector<QString> keys;
    keys.reserve(size_t(all.size()));
    for (const auto &line : all)
        keys.push_back(sortKey(line.first));
    std::vector<int> order(keys.size());
    // Sorting positions instead of lines folds each text once. Texts "b", "A", "a" have the keys
    // b, a, a and give the order 1, 2, 0; equal keys keep the order in which lines() gave them.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::vector<CustomerLinesModel::Line> lines;
    lines.reserve(order.size());
    QString widest;
    for (const int i : order) {
        const auto &[text, index] = all.at(i);
        if (text.size() > widest.size())
            widest = text;
        lines.push_back({text, index});
    }
    QComboBox &combo = *m_ui->cmbCust;
    // Blocks the combo's signals, not the model's: the combo still follows the reset, but
    // customerChosen() isn't run by the cleared line.
    const QSignalBlocker quiet(combo);
    m_lines->setLines(std::move(lines));
    combo.setCurrentIndex(-1);
    fitListWidth(widest);
}

void Customers::fitListWidth(const QString &longest)
{
    // The font has a fixed pitch, so the line with the most characters is the widest.
    QAbstractItemView *view = m_ui->cmbCust->view();
    const QStyle *style = view->style();
    // Adds both frame edges, the text margins and the scroll bar. A text of 400 with a frame of 1,
    // a margin of 2 and a bar of 16 gives 400 + 2 + 6 + 16 = 424 pixels.
    int width = view->fontMetrics().horizontalAdvance(longest) + 2 * view->frameWidth()
                + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1)
                + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const QScreen *screen = m_ui->cmbCust->screen())
        width = qMin(width, screen->availableGeometry().width());
    view->setMinimumWidth(width);
}

void Customers::selectLine(int line)
{
    QComboBox &combo = *m_ui->cmbCust;
    // Setting the line that is already current sends no signal. Clearing it quietly first turns
    // the call below into a real change, so customerChosen() runs.
    if (combo.currentIndex() == line) {
        const QSignalBlocker quiet(combo);
        combo.setCurrentIndex(-1);
    }
    combo.setCurrentIndex(line);
}

void Customers::listOrderClicked(int index)
{
    if (m_loading)
        return;
    m_ctx.state.UserSettings.CSelect = qint16(index);
    RefillList();
}

void Customers::RefillList()
{
    if (m_ui->cmbCust->count() == 0)
        return;
    // Taken before the refill, which clears the chosen line. The entry's index survives the new
    // sorting, and findData() finds the line that carries it now.
    const int k = SelectedName.isEmpty() ? -1 : SelectedIndex();
    fillCustomerLines();
    if (k < 0)
        return;
    const int line = m_ui->cmbCust->findData(k);
    // ReselectOnly spares the database read, as the customer is the same. It is set just when a
    // line is found; left on, it would swallow the user's next choice.
    ReselectOnly = line >= 0;
    selectLine(line);
}

void Customers::AddToList(const QString &name, const QString &company, const QString &number)
{
    // add() returns the new entry's index, which finds its line after sorting. ReselectOnly is
    // off, so the selection reads the customer from the database.
    const int k = m_customers.add(CustomerEntry{name, company, number});
    fillCustomerLines();
    ReselectOnly = false;
    selectLine(m_ui->cmbCust->findData(k));
    SetCustomerSelection(true);
}

void Customers::UpdateListEntry(const QString &first, const QString &last, const QString &company,
                                const QString &number)
{
    // nameOf() takes the last name first, the reverse of this function's own parameters.
    const QString name = CustomerEntry::nameOf(last, first);
    m_customers.rename(SelectedIndex(), name, company);
    // The line's text changes in place; its position follows the new name at the next refill.
    if (m_ui->cmbCust->currentIndex() >= 0)
        m_ui->cmbCust->setItemText(m_ui->cmbCust->currentIndex(), FormatEntry(name, company, number));
}

void Customers::RemoveFromList()
{
    QComboBox &combo = *m_ui->cmbCust;
    const int k = SelectedIndex();
    {
        // Removing the current line makes the combo move to a neighbour. With signals on,
        // customerChosen() would run while the lines still carry the old entry indexes.
        const QSignalBlocker quiet(combo);
        combo.removeItem(combo.currentIndex());
        combo.setCurrentIndex(-1);
    }
    m_customers.remove(k);
    // That was the last customer, so the whole section is hidden and there are no lines to
    // renumber.
    if (m_customers.LastIndex() < 0) {
        ClearQuoteGrid();
        SetCustomerSelection(false);
        m_ui->frmCustomer->hide();
        m_customers.clear();
        return;
    }
    // m_customers has lost entry k, so the index in a line is brought in step or SelectedIndex()
    // would lead to another customer.
    for (int line = 0; line < combo.count(); ++line)
        combo.setItemData(line, CustomerList::dataAfterRemoval(combo.itemData(line).toInt(), k));
    SetCustomerSelection(false);
}

// Ends with QuoteCount 0, so it has to come before loadQuotes(). With true, a line must already be
// chosen, because the name is taken from its entry.
void Customers::SetCustomerSelection(bool gotOne)
{
    SetQuoteRow(0);
    m_ui->cmdDelete->setEnabled(gotOne);
    m_ui->cmdNewQuote->setEnabled(gotOne);
    m_ui->cmdEdit->setEnabled(gotOne);
    if (gotOne) {
        SelectedName = m_customers.at(SelectedIndex()).ListName;
    } else {
        SelectedName.clear();
        ClearQuoteGrid();
    }
    QuoteCount = 0;
}

void Customers::customerChosen()
{
    if (m_ui->cmbCust->currentText().isEmpty())
        return;
    const int k = SelectedIndex();
    // Kept because the new values are set before the read; a failed read puts these back, so they
    // match the margin and account still held.
    const QString oldLast = CurLast, oldFirst = CurFirst, oldNumber = CurCustNumber;
    const CustomerEntry &entry = m_customers.at(k);
    CurCustNumber = entry.ListNumber;
    CurLast = entry.lastName();
    CurFirst = entry.firstName();
    // Placed after the names are taken from the entry: a reselection refreshes them but skips the
    // read and leaves the grid.
    if (ReselectOnly) {
        ReselectOnly = false;
        return;
    }
    CustomerSummary found;
    DbError e;
    const CustomerRecords::Read r = CustomerRecords(m_ctx.state).read(CurCustNumber, &found, &e);
    if (!CustomerMessages(m_ctx.messenger).read(r, e)) {
        // A customer that is gone is deselected; after a failed read the earlier selection stays.
        if (r == CustomerRecords::Read::NotFound)
            SetCustomerSelection(false);
        CurLast = oldLast;
        CurFirst = oldFirst;
        CurCustNumber = oldNumber;
        return;
    }
    m_quote.CustomerID = CurCustNumber;
    CurMargin = found.Margin;
    CurTaxable = found.Taxable;
    CurCustNumber = found.CustomerID;
    SetCustomerSelection(true);
    CurAccount = found.AcctName;
    if (!loadQuotes())
        m_ctx.messenger.alert(CustomerMessages::busyQuotes(), QStringLiteral("Warning"), MsgIcon::Information);
}

// ---- the quote grid -----------------------------------------------------

void Customers::prepareGrid()
{
    m_quotes = new QuoteListModel(this);
    Grid &g = *m_ui->Grid;
    g.setModel(m_quotes);
    g.setColumnWidthText(Q::ColNumber, QString(6, u'A'));
    // The longest date form must fit whatever the font's letter widths.
    g.setColumnWidthText(Q::ColDate, g.fontMetrics().horizontalAdvance(QString(8, u'A')) >= g.fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026")) ? QString(8, u'A') : QStringLiteral("12/31/2026"));
    g.setColumnWidthText(Q::ColPurchaseOrder, QString(14, u'A'));
    g.setColumnWidthText(Q::ColInvoiced, QStringLiteral("INVOICED"));
    g.setColumnWidthText(Q::ColPaid, QStringLiteral("PAIDXX"));
    g.setStretchCol(Q::ColPurchaseOrder);
    SelQuoteRow = 0;
    QuoteCount = 0;
    ClearQuoteGrid();
}

void Customers::ClearQuoteGrid()
{
    m_quotes->setRecords({});
    m_ui->Grid->collapseSelection();
}

// Hides the copy option when no quote is selected. SelQuoteNumber keeps its value, so callers test
// SelQuoteRow and not the number.
void Customers::SetQuoteRow(int row)
{
    SelQuoteRow = row;
    m_ui->ckCopyNew->setVisible(row > 0);
}

void Customers::RemoveQuoteRow()
{
    --QuoteCount;
    if (QuoteCount <= 0) {
        QuoteCount = 0;
        m_ui->ckCopyNew->hide();
        ClearQuoteGrid();
    } else {
        // Row 3 of the grid is record 2. The record has to go before SetQuoteRow(0) forgets the
        // row.
        m_quotes->removeRecord(SelQuoteRow - 1);
    }
    // No row is selected now, so none is highlighted.
    m_ui->Grid->collapseSelection();
    SetQuoteRow(0);
}

bool Customers::loadQuotes()
{
    QList<QuoteListRow> rows;
    const DbError e = CustomerQuoteList(m_ctx.state).openQuotes(CurCustNumber, &rows);
    if (!CustomerMessages(m_ctx.messenger).quotesListed(e)) {
        // Never leave another customer's quotes on show.
        ClearQuoteGrid();
        return false;
    }
    QuoteCount = int(rows.size());
    if (QuoteCount == 0) {
        ClearQuoteGrid();
        return true;
    }
    m_quotes->setRecords(std::move(rows));
    m_ui->Grid->collapseSelection();
    return true;
}

void Customers::gridClicked(int row)
{
    // Row 0 has no record behind it, as row - 1 would be -1, and with QuoteCount 0 there is no
    // quote to select.
    if (row == 0 || QuoteCount == 0)
        return;
    m_ui->Grid->highlight(row, Q::ColNumber, Q::ColPaid);
    const QuoteListRow quote = m_quotes->record(row - 1);
    SelQuoteNumber = quote.QuoteNum.trimmed();
    SelInvoiced = quote.Invoiced;
    SelPaid = quote.Paid;
    SetQuoteRow(row);
}

void Customers::PutQuoteRow(bool isNew)
{
    if (!isNew) {
        // The saved quote is looked up by number; found as record 2, it becomes row 3. If it isn't
        // found, the selected row is rewritten.
        const int row = m_quotes->rowOf(m_quote.QuoteNum);
        if (row >= 0)
            SelQuoteRow = row + 1;
        m_quotes->setRecord(SelQuoteRow - 1, listRow(m_quote));
    } else {
        // Counted first, because gridClicked() below ignores a click while QuoteCount is 0.
        ++QuoteCount;
        // The newest quote goes on top.
        m_quotes->prependRecord(listRow(m_quote));
        SelQuoteRow = 1;
    }
    if (isNew)
        gridClicked(SelQuoteRow);
}

void Customers::gridDoubleClicked(int row)
{
    // Enter and a double click on a quote edit it.
    if (row == 0 || QuoteCount == 0 || row != SelQuoteRow)
        return;
    editQuote();
}

void Customers::gridPopupRequested(const QPoint &globalPos)
{
    if (SelQuoteRow == 0 || QuoteCount == 0)
        return;
    ContextMenus &menus = m_ctx.menus;
    QList<QAction *> &ops = menus.mnuCustGridOps;
    // The entries follow the selected quote: paid can be set for an invoice alone, and the two
    // texts name the change that a click will make.
    ops.at(PopPaid)->setEnabled(SelInvoiced);
    ops.at(PopInvoice)->setText(SelInvoiced ? QStringLiteral("UnInvoice") : QStringLiteral("Set as &Invoiced"));
    ops.at(PopPaid)->setText(SelPaid ? QStringLiteral("Set as not paid") : QStringLiteral("Set as paid"));
    switch (ContextMenus::entryIndex(ops, m_ctx.dialogs.popup(*menus.mnuCustGrid, globalPos))) {
    case PopEdit: editQuote(); break;
    case PopDelete: deleteQuote(); break;
    case PopPrint: printQuote(); break;
    case PopInvoice: invoiceQuote(); break;
    case PopPaid: paidQuote(); break;
    case PopEmail: emailQuote(); break;
    default: break;
    }
}

// The quote goes to the editor and back through CurrentQuote. It is set before SetUp(), and
// copying it back brings the Saved flag that the callers test.
void Customers::runQuoteEditor()
{
    m_ctx.messenger.setBusy(true);
    m_ctx.state.CurrentQuote = m_quote;
    QuotEdit *editor = m_ctx.quoteEditors->quoteEditor();
    editor->SetUp();
    m_ctx.dialogs.exec(*editor);
    m_ctx.messenger.setBusy(false);
    m_quote = m_ctx.state.CurrentQuote;
}

void Customers::editQuote()
{
    m_quote.Loaded = true;
    m_quote.Margin = CurMargin;
    m_quote.CustName = CurFirst + u' ' + CurLast;
    m_quote.CustomerID = CurCustNumber;
    m_quote.QuoteNum = SelQuoteNumber;
    m_quote.IsNew = false;
    // The number and IsNew have to be set before the load; loadQuote() passes a failure to the
    // user itself, so this just stops.
    if (!loadQuote(m_ctx, m_quote))
        return;
    runQuoteEditor();
    if (m_quote.Saved)
        PutQuoteRow(false);
}

void Customers::newQuoteClicked()
{
    // m_quote still holds the last quote worked on, so what must not pass to the new one is reset
    // here.
    m_quote.Saved = false;
    m_quote.ItemsMissing = false;
    m_quote.Invoiced = false;
    m_quote.Paid = false;
    m_quote.MissingList.clear();
    m_quote.Margin = CurMargin;
    m_quote.CustomerID = CurCustNumber;
    m_quote.Taxable = CurTaxable;
    m_quote.CustName = CurFirst + u' ' + CurLast;
    m_quote.Loaded = false;
    m_quote.IsNew = true;
    m_quote.QuoteNum = SelQuoteNumber;
    m_quote.ItemTop = -1;
    // The box can stay checked while it is hidden, so both are tested: hidden means there is no
    // selected quote to copy.
    if (m_ui->ckCopyNew->isChecked() && !m_ui->ckCopyNew->isHidden()) {
        m_quote.Loaded = true;
        if (!loadQuote(m_ctx, m_quote))
            return;
        m_quote.QuoteNum = QStringLiteral("(?)");
    } else {
        m_quote.Comments.clear();
    }
    // Cleared after the load, so a copy does not take over the ship date, the purchase order or
    // the date of its source.
    m_quote.ShipDate.clear();
    m_quote.PurchaseOrder.clear();
    m_quote.Date = Clock::formatMdy(m_ctx.state.clock.now());
    runQuoteEditor();
    m_quote.MissingList.clear();
    if (m_quote.Saved)
        PutQuoteRow(true);
}

void Customers::deleteQuote()
{
    const QString what = SelInvoiced ? QStringLiteral("Invoice") : QStringLiteral("Quote");
    if (m_ctx.messenger.alert(QStringLiteral("Delete ") + what + u':' + SelQuoteNumber, QString(),
                              MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    DbError e;
    const CustomerQuoteList::Deletion deletion = CustomerQuoteList(m_ctx.state).deleteQuote(SelQuoteNumber, &e);
    // The row goes once the deletion has succeeded; otherwise it stays in the grid.
    if (CustomerMessages(m_ctx.messenger).quoteDeleted(deletion, e))
        RemoveQuoteRow();
}

void Customers::printQuote()
{
    m_quote.AcctName = CurAccount;
    m_quote.QuoteNum = SelQuoteNumber;
    m_quote.CustomerID = CurCustNumber;
    Preview::showFor(m_ctx, m_quote, this);
}

void Customers::emailQuote()
{
    m_quote.AcctName = CurAccount;
    m_quote.QuoteNum = SelQuoteNumber;
    m_quote.CustomerID = CurCustNumber;
    MailSender::sendQuote(m_ctx, m_quote);
}

void Customers::invoiceQuote()
{
    // Keeps the status the grid shows; ApplyInvoice() gets it along with the quote as just loaded
    // from the store.
    const bool wasInvoiced = SelInvoiced;
    m_ui->Grid->setRow(SelQuoteRow);
    if (SelPaid) {
        m_ctx.messenger.alert(QStringLiteral("Set invoice as not paid first"), QStringLiteral("Error"),
                              MsgIcon::Information);
        return;
    }
    m_quote.QuoteNum = SelQuoteNumber;
    // The stored quote itself, not a copy of its lines.
    m_quote.IsNew = false;
    if (!loadQuote(m_ctx, m_quote))
        return;
    if (m_quote.ItemsMissing) {
        m_ctx.messenger.alert(QStringLiteral("Item(s) missing, edit to correct"), QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    Invoicing::Outcome done;
    {
        BusyPointer busy(m_ctx.messenger);
        done = Invoicing(m_ctx.state).ApplyInvoice(m_quote, wasInvoiced);
    }
    if (done.error.isChanged())
        m_ctx.messenger.alert(done.error.description, QString(), MsgIcon::Information);
    else if (done.error)
        m_ctx.messenger.alert(done.error.description);
    if (done.stockWarning)
        m_ctx.messenger.alert(QStringLiteral("One or more items have -100000 On Hand. If your not doing inventory "
                                             "tracking, shut it off (Admin/System/Inventory)."),
                              QStringLiteral("WARNING"), MsgIcon::Exclamation);
    // A quote that proved changed also refreshes its row, so the grid shows the status in m_quote
    // in place of the old one.
    if (done.ok() || done.error.isChanged())
        showQuoteStatus();
}

void Customers::paidQuote()
{
    m_quote.QuoteNum = SelQuoteNumber;
    // Asks for the opposite of the shown status, so a paid quote becomes unpaid.
    const DbError e = Invoicing(m_ctx.state).SetPaid(m_quote, !SelPaid);
    if (e.isNotFound())
        m_ctx.messenger.alert(QStringLiteral("Quote ") + SelQuoteNumber + QStringLiteral(" not found, possibly deleted"));
    else if (e)
        m_ctx.messenger.alert(e.description);
    if (!e || e.isChanged())
        showQuoteStatus();
}

void Customers::showQuoteStatus()
{
    SelInvoiced = m_quote.Invoiced;
    SelPaid = m_quote.Paid;
    // Starts from the row's present record, so the number and the purchase order stay. SelQuoteRow
    // must be at least 1 here.
    QuoteListRow shown = m_quotes->record(SelQuoteRow - 1);
    shown.Invoiced = SelInvoiced;
    shown.Paid = SelPaid;
    shown.Date = m_quote.Date;
    m_quotes->setRecord(SelQuoteRow - 1, shown);
}

void Customers::deleteCustomerClicked()
{
    const QString question = QuoteCount > 0
                                 ? QStringLiteral("Quotes will be removed along with this customer. Want to proceed")
                                 : QStringLiteral("Remove this customer");
    if (m_ctx.messenger.alert(question, QStringLiteral("WAIT!"), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    CustomerRecords::RemoveOutcome removal;
    {
        BusyPointer busy(m_ctx.messenger);
        removal = CustomerRecords(m_ctx.state).remove(CurCustNumber);
    }
    if (!CustomerMessages(m_ctx.messenger).removed(removal))
        return;
    // Deselects the customer, which also clears the quote grid.
    RemoveFromList();
}

void Customers::newCustomerClicked()
{
    CustomerRec &buf = m_ctx.state.CustBuffer;
    m_ctx.messenger.setBusy(true);
    // An empty record, since CustBuffer still holds what the last dialog left in it.
    buf = CustomerRec{};
    buf.isNew = true;
    // The dialog fills the same record that buf refers to, so the number and names can be read
    // from it afterwards.
    const bool saved = CustomerEdit::showFor(m_ctx, this);
    m_ctx.messenger.setBusy(false);
    if (!saved)
        return;
    AddToList(CustomerEntry::nameOf(buf.lastName, buf.firstName), buf.company, QString::number(buf.customerId));
    RefillList();
    SetCustomerSelection(true);
    m_ui->frmCustomer->show();
}

void Customers::editCustomerClicked()
{
    CustomerRec &buf = m_ctx.state.CustBuffer;
    DbError e;
    // Read again rather than taken from the list, so the dialog opens on the customer's present
    // data.
    const CustomerRecords::Read read = CustomerRecords(m_ctx.state).fetchRead(CurCustNumber, buf, &e);
    if (!CustomerMessages(m_ctx.messenger).read(read, e))
        return;
    m_ctx.messenger.setBusy(true);
    const bool saved = CustomerEdit::showFor(m_ctx, this);
    m_ctx.messenger.setBusy(false);
    if (!saved)
        return;
    // The window's own copies are updated because new quotes take their margin and taxable setting
    // from them.
    CurMargin = buf.margin;
    CurTaxable = buf.taxable;
    // A document printed from here on shows the account as it is now.
    CurAccount = buf.acctName;
    UpdateListEntry(buf.firstName, buf.lastName, buf.company, QString::number(buf.customerId));
    // customerChosen() then just takes the new names from the list entry updated above; the
    // database is not read and the quote grid stays.
    ReselectOnly = true;
    customerChosen();
    SelectedName = CustomerEntry::nameOf(buf.lastName, buf.firstName);
    m_quote.CustName = CurFirst + u' ' + CurLast;
}
