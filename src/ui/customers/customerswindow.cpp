/*
 * Runs the window in which a user finds customers, picks one from a list and works on that
 * customer's quotes and invoices. A search fills m_customers, fillCustomerLines turns it into
 * sorted combo lines that carry entry indexes, and choosing a line leads through customerChosen to
 * the customer record and then the quote grid. Clicking a grid row copies the quote's number and
 * status into the m_sel fields, from which the menu actions fill the shared m_quote. Grid row 0
 * holds no quote: row n shows record n - 1, and m_selQuoteRow 0 means nothing is selected.
 */
#include "ui/customers/customerswindow.h"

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
#include "ui/customers/customereditor.h"
#include "ui/customers/customerlinesmodel.h"
#include "ui/customers/customermessages.h"
#include "ui/customers/quotelistmodel.h"
#include "paint/quotemessages.h"
#include "ui/printing/mailsender.h"
#include "ui/printing/printpreview.h"
#include "ui/quotes/quoteeditor.h"
#include "ui/quotes/quoteeditorhost.h"
#include "ui_customerswindow.h"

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
// The values are positions in mnuCustGridOps, used both to address its actions and to decode the
// picked one, so their order has to match that list.
enum PopupEntry { PopEdit, PopDelete, PopPrint, PopInvoice, PopPaid, PopEmail };

/// A line's text folded for sorting; most lines are plain ASCII, folded by hand.
QString sortKey(const QString &text)
{
    // The buffer starts uninitialized because the loop writes one character for each one read. The
    // first character at 0x80 or above drops the half-filled key and folds the whole text through
    // Qt instead. An ASCII capital moves up by 0x20, so 'S' (0x53) becomes 's' (0x73).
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

// The values are matched to the row's fields by position, so a change in the field order of
// QuoteListRow must be repeated here.
QuoteListRow listRow(const QuoteRec &quote)
{
    return {quote.quoteNum, quote.date, quote.purchaseOrder, quote.invoiced, quote.paid};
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
    // The outcome goes to the messenger whether or not the load worked, so callers just return on
    // false and show no message of their own.
    const QuoteStore::LoadOutcome loaded = QuoteStore(ctx.state).loadQuote(quote);
    QuoteMessages::tellLoadFailure(ctx.messenger, loaded, quote.quoteNum);
    return loaded.ok();
}

} // namespace

// Signals are connected last, after the list, the options and the grid are set up, so that no
// handler runs on a half-built window. prepareGrid has to come before that because it creates
// m_quotes, which the grid handlers use.
CustomersWindow::CustomersWindow(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CustomersWindow>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    BlackOnWhite::apply({m_ui->cmbAcct, m_ui->txtCust, m_ui->cmbCust, m_ui->Grid});
    m_lines = new CustomerLinesModel(this);
    m_ui->cmbCust->setModel(m_lines);
    // Lines of one height in a fixed-pitch font: the open list lays out without measuring each.
    if (auto *view = qobject_cast<QListView *>(m_ui->cmbCust->view()))
        view->setUniformItemSizes(true);

    setUpOptions();

    // Paired with setUserCnt(false) in closeEvent.
    m_ctx.main.setUserCnt(true);
    // The room of the customer list and the quote grid that a search shows is kept
    // while they are hidden, so the window keeps its size when they appear.
    for (QWidget *shownLater : {static_cast<QWidget *>(m_ui->frmCustomer), static_cast<QWidget *>(m_ui->ckCopyNew)}) {
        QSizePolicy keep = shownLater->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        shownLater->setSizePolicy(keep);
    }

    customersImported();
    CsvTransfer::addMenu(m_ctx, this, CsvTransfer::Kind::Customers, [this] { customersImported(); });

    showCount(0);
    // Stands for no customer until customerChosen puts a number from the list here.
    m_curCustNumber = QStringLiteral("-1");
    m_ui->frmCustomer->hide();
    m_ui->ckCopyNew->hide();
    prepareGrid();

    connectControls();
}

// Defined here, where ui_customerswindow.h is included, because the unique_ptr needs the complete
// Ui type to delete it.
CustomersWindow::~CustomersWindow() = default;

// Button ids are the positions in the list, and the same numbers serve as search modes and as the
// stored cSrch and cSelect preferences. Reordering the buttons would change what a saved
// preference selects.
void CustomersWindow::setUpOptions()
{
    m_opSrch = new QButtonGroup(this);
    const QList<QRadioButton *> modes{m_ui->opSrch_0, m_ui->opSrch_1, m_ui->opSrch_2,
                                      m_ui->opSrch_3, m_ui->opSrch_4, m_ui->opSrch_5};
    for (int i = 0; i < modes.size(); ++i)
        m_opSrch->addButton(modes.at(i), i);
    m_opSelectCust = new QButtonGroup(this);
    m_opSelectCust->addButton(m_ui->opSelectCust_0, 0);
    m_opSelectCust->addButton(m_ui->opSelectCust_1, 1);

    // Option clicks made while loading are not the user's.
    m_loading = true;
    const UserPrefs &prefs = m_ctx.state.userSettings;
    // button() gives null for an id outside the group, so a stored preference that matches no
    // button leaves the form's own choice in place.
    if (QAbstractButton *b = m_opSrch->button(prefs.cSrch))
        b->setChecked(true);
    if (QAbstractButton *b = m_opSelectCust->button(prefs.cSelect))
        b->setChecked(true);
    m_loading = false;
    // checkedId() is -1 when no button is checked; qMax turns that into mode 0, as findClicked
    // does too.
    showSearchBox(qMax(0, m_opSrch->checkedId()));
}

void CustomersWindow::connectControls()
{
    // The search appends its own wildcard; Enter runs the search.
    InputValidator::install(m_ui->txtCust, m_ctx.messenger, InputValidator::allBut(u'*'));
    connect(m_ui->txtCust, &QLineEdit::returnPressed, this, &CustomersWindow::findClicked);

    connect(m_opSrch, &QButtonGroup::idClicked, this, &CustomersWindow::searchModeClicked);
    connect(m_opSelectCust, &QButtonGroup::idClicked, this, &CustomersWindow::listOrderClicked);
    connect(m_ui->cmdFindCust, &QPushButton::clicked, this, &CustomersWindow::findClicked);
    connect(m_ui->cmdHint, &QPushButton::clicked, this, &CustomersWindow::hintClicked);
    // Choosing the customer already chosen reads it again, so that what other
    // copies changed shows; a choice that changes the line reads it only once.
    connect(m_ui->cmbCust, &QComboBox::currentIndexChanged, this, [this] {
        // For a pick that changes the line, Qt emits currentIndexChanged before activated. The
        // flag set here makes the activated handler skip a second read; picking the same line
        // emits activated alone, finds the flag false and reads.
        m_readByChange = true;
        customerChosen();
    });
    connect(m_ui->cmbCust, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_readByChange, false))
            customerChosen();
    });
    // Lets eventFilter see the drop-down list open, where it clears a flag left over from a change
    // made by code.
    m_ui->cmbCust->view()->installEventFilter(this);
    connect(m_ui->Grid, &Grid::cellClickedAt, this, [this](int row, int) { gridClicked(row); });
    connect(m_ui->Grid, &Grid::currentRowMoved, this, &CustomersWindow::gridClicked);
    connect(m_ui->Grid, &Grid::cellDoubleClickedAt, this, [this](int row, int) { gridDoubleClicked(row); });
    connect(m_ui->Grid, &Grid::popupRequested, this, &CustomersWindow::gridPopupRequested);
    // Ctrl+P prints the highlighted quote, as the grid's Print entry does.
    auto *print = new QAction(this);
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QAction::triggered, this, [this] {
        // The same condition guards the popup menu: without a selected row, m_selQuoteNumber may
        // still hold an earlier quote's number.
        if (m_selQuoteRow != 0 && m_quoteCount != 0)
            printQuote();
    });
    addAction(print);
    connect(m_ui->cmdNewQuote, &QPushButton::clicked, this, &CustomersWindow::newQuoteClicked);
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, &CustomersWindow::deleteCustomerClicked);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &CustomersWindow::newCustomerClicked);
    connect(m_ui->cmdEdit, &QPushButton::clicked, this, &CustomersWindow::editCustomerClicked);
}

void CustomersWindow::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event. m_unloaded lets the cleanup and
    // setUserCnt(false) run once, matching the one setUserCnt(true) in the constructor.
    if (!m_unloaded) {
        m_unloaded = true;
        m_curAccount.clear();
        m_selectedName.clear();
        m_ctx.main.setUserCnt(false);
    }
    event->accept();
}

// selectLine changes the combo without an activated signal following, which leaves m_readByChange
// true. Cleared when the list opens, it cannot swallow the user's next pick of the current line.
// The event itself is passed on, not consumed.
bool CustomersWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens: whatever the user picks there is the user's choice.
    if (watched == m_ui->cmbCust->view() && event->type() == QEvent::Show)
        m_readByChange = false;
    return QWidget::eventFilter(watched, event);
}

bool CustomersWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    // A new window starts where the user types: the search box (or the account list).
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // The focus goes to the proxy that showSearchBox set, which is the account list or the
        // text box depending on the search mode.
        setFocus();
    }
    return QWidget::event(event);
}

// Id 1 means the list is ordered by name; id 0, and no checked button, give the other order.
bool CustomersWindow::byName() const
{
    return m_opSelectCust->checkedId() == 1;
}

// ---- search -------------------------------------------------------------

void CustomersWindow::showSearchBox(int mode)
{
    // The account list and the text box take turns: one is hidden when the other shows, and the
    // focus proxy follows the visible one so that setFocus on the window lands there.
    const bool account = mode == CustomerSearch::Account;
    m_ui->cmbAcct->setVisible(account);
    m_ui->txtCust->setVisible(!account);
    setFocusProxy(account ? static_cast<QWidget *>(m_ui->cmbAcct) : m_ui->txtCust);
}

// The chosen mode is written straight to the user settings, from which setUpOptions restores it
// when the window is next built.
void CustomersWindow::searchModeClicked(int index)
{
    if (m_loading)
        return;
    showSearchBox(index);
    m_ctx.state.userSettings.cSrch = qint16(index);
    if (index != CustomerSearch::Account)
        m_ui->txtCust->setFocus();
}

void CustomersWindow::findClicked()
{
    const int mode = qMax(0, m_opSrch->checkedId());
    CustomerSearch::Outcome out;
    {
        // The inner scope ends the busy pointer before CustomerMessages can open a message box.
        BusyPointer busy(m_ctx.messenger);
        out = CustomerSearch(m_ctx.state).find(mode, m_ui->txtCust->text(), m_ui->cmbAcct->currentText());
    }
    if (!CustomerMessages(m_ctx.messenger).searched(out)) {
        // When nothing is found the count drops to 0, but the previous list and selection stay as
        // they were. Other failures leave the count alone as well.
        if (out.kind == CustomerSearch::Outcome::NothingFound) {
            showCount(0);
            if (mode != CustomerSearch::Account)
                m_ui->txtCust->setFocus();
        }
        return;
    }
    showCount(int(out.entries.size()));
    // Deselecting comes before the new entries are assigned, so the old customer's quotes and
    // enabled buttons do not outlast the list they came from.
    setCustomerSelection(false);
    m_customers.assign(out.entries);
    fillCustomerLines();
    m_ui->frmCustomer->show();
    // selectFirst opens the top line at once, which runs customerChosen; otherwise the focus moves
    // to the list so the user can pick.
    if (out.selectFirst)
        selectLine(0);
    else
        m_ui->cmbCust->setFocus();
}

void CustomersWindow::showCount(int found)
{
    FigureLabel::show(m_ui->lbCustCnt, CustomerSearch::countLabel(found), QString::number(found));
}

// Runs at construction and again as the callback of the CSV menu, so it rebuilds the list from
// scratch. Signals are blocked because adding the first item to an empty combo makes it current;
// index -1 at the end undoes that choice.
void CustomersWindow::customersImported()
{
    const QSignalBlocker quiet(m_ui->cmbAcct);
    m_ui->cmbAcct->clear();
    for (const QString &name : m_ctx.state.accountList)
        m_ui->cmbAcct->addItem(name);
    m_ui->cmbAcct->model()->sort(0);
    m_ui->cmbAcct->setCurrentIndex(-1);
}

void CustomersWindow::hintClicked()
{
    m_ctx.messenger.show(hintText(), QStringLiteral("Hints"), MsgIcon::Information);
}

// ---- the customer list --------------------------------------------------

QString CustomersWindow::formatEntry(const QString &name, const QString &company, const QString &number) const
{
    // The layout of a line depends on the list order, so lines formatted before byName() changes
    // have to be built again, which refillList does.
    return CustomerList::formatEntry(name, company, number, byName());
}

// Translates the current line, whose position depends on the sorting, into the index of its entry
// in m_customers. With no line selected it returns 0, which is also a valid index, so a caller
// that must tell the two apart checks first, as refillList does with m_selectedName.
int CustomersWindow::selectedIndex() const
{
    const int line = m_ui->cmbCust->currentIndex();
    return line < 0 ? 0 : m_ui->cmbCust->itemData(line).toInt();
}

void CustomersWindow::fillCustomerLines()
{
    // The list is sorted by its text, ignoring case; every line carries its entry's index.
    const QList<QPair<QString, int>> all = m_customers.lines(byName());
    std::vector<QString> keys;
    keys.reserve(size_t(all.size()));
    for (const auto &line : all)
        keys.push_back(sortKey(line.first));
    // Positions are sorted rather than the lines, with the folded keys computed once beforehand
    // instead of in each comparison. For the texts "bob", "Al", "AL" the keys are "bob", "al",
    // "al" and the order becomes 1, 2, 0; the stable sort keeps equal keys in their first order.
    std::vector<int> order(keys.size());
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
    // Replacing the lines and dropping the selection must not look like a choice, or
    // customerChosen would run in the middle of the refill. Callers that want a line selected do
    // so afterwards through selectLine.
    const QSignalBlocker quiet(combo);
    m_lines->setLines(std::move(lines));
    combo.setCurrentIndex(-1);
    fitListWidth(widest);
}

void CustomersWindow::fitListWidth(const QString &longest)
{
    // The font has a fixed pitch, so the line with the most characters is the widest.
    QAbstractItemView *view = m_ui->cmbCust->view();
    const QStyle *style = view->style();
    // Adds to the text the frame on both sides, the item margin plus one pixel on both sides, and
    // room for a scroll bar. With text 400, frame 1, margin 2 and scroll bar 16 that is 400 + 2 +
    // 6 + 16 = 424 pixels, capped at the usable screen width.
    int width = view->fontMetrics().horizontalAdvance(longest) + 2 * view->frameWidth()
                + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1)
                + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const QScreen *screen = m_ui->cmbCust->screen())
        width = qMin(width, screen->availableGeometry().width());
    view->setMinimumWidth(width);
}

// Makes the line current and ensures that customerChosen runs even if it was current already:
// setting the same index emits nothing, so the combo is first moved to -1 with its signals
// blocked. For line -1 no signal results, and nothing stays selected.
void CustomersWindow::selectLine(int line)
{
    QComboBox &combo = *m_ui->cmbCust;
    if (combo.currentIndex() == line) {
        const QSignalBlocker quiet(combo);
        combo.setCurrentIndex(-1);
    }
    combo.setCurrentIndex(line);
}

void CustomersWindow::listOrderClicked(int index)
{
    if (m_loading)
        return;
    m_ctx.state.userSettings.cSelect = qint16(index);
    refillList();
}

// Rebuilds the lines in the present order and keeps the chosen customer. The entry index is read
// before the refill because sorting moves the lines; findData then locates the same entry at its
// new position.
void CustomersWindow::refillList()
{
    if (m_ui->cmbCust->count() == 0)
        return;
    const int k = m_selectedName.isEmpty() ? -1 : selectedIndex();
    fillCustomerLines();
    if (k < 0)
        return;
    const int line = m_ui->cmbCust->findData(k);
    // Makes customerChosen return before it reads the database, so reordering the list keeps the
    // quote grid and its selected row. It is set only when the line was found, as otherwise no
    // signal would come to reset it.
    m_reselectOnly = line >= 0;
    selectLine(line);
}

void CustomersWindow::addToList(const QString &name, const QString &company, const QString &number)
{
    const int k = m_customers.add(CustomerEntry{name, company, number});
    fillCustomerLines();
    // A new customer needs the full read in customerChosen, which runs inside selectLine, to fill
    // the margin, tax and account fields.
    m_reselectOnly = false;
    selectLine(m_ui->cmbCust->findData(k));
    setCustomerSelection(true);
}

// Changes the entry and its visible line in place, without sorting again, so an edited customer
// keeps its position until the list is next refilled.
void CustomersWindow::updateListEntry(const QString &first, const QString &last, const QString &company,
                                const QString &number)
{
    const QString name = CustomerEntry::nameOf(last, first);
    m_customers.rename(selectedIndex(), name, company);
    if (m_ui->cmbCust->currentIndex() >= 0)
        m_ui->cmbCust->setItemText(m_ui->cmbCust->currentIndex(), formatEntry(name, company, number));
}

void CustomersWindow::removeFromList()
{
    QComboBox &combo = *m_ui->cmbCust;
    // The index has to be taken before the line is removed, since selectedIndex reads it from the
    // current line.
    const int k = selectedIndex();
    {
        const QSignalBlocker quiet(combo);
        combo.removeItem(combo.currentIndex());
        combo.setCurrentIndex(-1);
    }
    m_customers.remove(k);
    // When the last customer is gone, the whole list section is hidden and the list reset; there
    // are no lines left to renumber.
    if (m_customers.lastIndex() < 0) {
        clearQuoteGrid();
        setCustomerSelection(false);
        m_ui->frmCustomer->hide();
        m_customers.clear();
        return;
    }
    // Taking an entry out shifts the indexes in m_customers, so the numbers stored in the
    // remaining lines are corrected to go on pointing at their own entries.
    for (int line = 0; line < combo.count(); ++line)
        combo.setItemData(line, CustomerList::dataAfterRemoval(combo.itemData(line).toInt(), k));
    setCustomerSelection(false);
}

// Switches the window between having a customer and having none. With gotOne true the combo must
// already stand on the customer's line, because the name is looked up through selectedIndex. The
// quote count is reset both ways, so loadQuotes has to run after this call, not before.
void CustomersWindow::setCustomerSelection(bool gotOne)
{
    setQuoteRow(0);
    m_ui->cmdDelete->setEnabled(gotOne);
    m_ui->cmdNewQuote->setEnabled(gotOne);
    m_ui->cmdEdit->setEnabled(gotOne);
    if (gotOne) {
        m_selectedName = m_customers.at(selectedIndex()).listName;
    } else {
        m_selectedName.clear();
        clearQuoteGrid();
    }
    m_quoteCount = 0;
}

void CustomersWindow::customerChosen()
{
    if (m_ui->cmbCust->currentText().isEmpty())
        return;
    const int k = selectedIndex();
    // Kept because the current fields are overwritten from the list entry before the read; if the
    // read fails they are put back, so number and name still belong together.
    const QString oldLast = m_curLast, oldFirst = m_curFirst, oldNumber = m_curCustNumber;
    const CustomerEntry &entry = m_customers.at(k);
    m_curCustNumber = entry.listNumber;
    m_curLast = entry.lastName();
    m_curFirst = entry.firstName();
    // The names and number have been refreshed from the entry by now, which is all that refillList
    // and editCustomerClicked need.
    if (m_reselectOnly) {
        m_reselectOnly = false;
        return;
    }
    CustomerSummary found;
    DbError e;
    const CustomerRecords::Read r = CustomerRecords(m_ctx.state).read(m_curCustNumber, &found, &e);
    if (!CustomerMessages(m_ctx.messenger).read(r, e)) {
        // A customer that no longer exists is deselected, which disables the buttons and empties
        // the grid. Other read failures leave the selection as it was.
        if (r == CustomerRecords::Read::NotFound)
            setCustomerSelection(false);
        m_curLast = oldLast;
        m_curFirst = oldFirst;
        m_curCustNumber = oldNumber;
        return;
    }
    m_quote.customerId = m_curCustNumber;
    m_curMargin = found.margin;
    m_curTaxable = found.taxable;
    // From here on the number as stored in the record is used in place of the one from the list.
    m_curCustNumber = found.customerId;
    setCustomerSelection(true);
    m_curAccount = found.acctName;
    if (!loadQuotes())
        m_ctx.messenger.alert(CustomerMessages::busyQuotes(), QStringLiteral("Warning"), MsgIcon::Information);
}

// ---- the quote grid -----------------------------------------------------

void CustomersWindow::prepareGrid()
{
    // The model must exist before clearQuoteGrid is called below, as that writes to it.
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
    m_selQuoteRow = 0;
    m_quoteCount = 0;
    clearQuoteGrid();
}

void CustomersWindow::clearQuoteGrid()
{
    m_quotes->setRecords({});
    m_ui->Grid->collapseSelection();
}

// Keeps the selected row and the copy check box in step: copying into a new quote is offered only
// while a row is selected.
void CustomersWindow::setQuoteRow(int row)
{
    m_selQuoteRow = row;
    m_ui->ckCopyNew->setVisible(row > 0);
}

void CustomersWindow::removeQuoteRow()
{
    --m_quoteCount;
    if (m_quoteCount <= 0) {
        m_quoteCount = 0;
        m_ui->ckCopyNew->hide();
        clearQuoteGrid();
    } else {
        // Uses the row still selected, so row 3 removes record 2. The selection is therefore reset
        // to 0 only after this.
        m_quotes->removeRecord(m_selQuoteRow - 1);
    }
    // No row is selected now, so none is highlighted.
    m_ui->Grid->collapseSelection();
    setQuoteRow(0);
}

// Returns false only when the query fails; a customer without quotes gives an empty grid and true.
// On failure the count stays at the 0 that setCustomerSelection left, so clicks on the empty grid
// do nothing.
bool CustomersWindow::loadQuotes()
{
    QList<QuoteListRow> rows;
    const DbError e = CustomerQuoteList(m_ctx.state).openQuotes(m_curCustNumber, &rows);
    if (!CustomerMessages(m_ctx.messenger).quotesListed(e)) {
        // Never leave another customer's quotes on show.
        clearQuoteGrid();
        return false;
    }
    m_quoteCount = int(rows.size());
    if (m_quoteCount == 0) {
        clearQuoteGrid();
        return true;
    }
    m_quotes->setRecords(std::move(rows));
    m_ui->Grid->collapseSelection();
    return true;
}

// Reached by mouse clicks, by keyboard moves and from putQuoteRow. The number and flags are cached
// because the menu actions use them instead of asking the model again.
void CustomersWindow::gridClicked(int row)
{
    if (row == 0 || m_quoteCount == 0)
        return;
    m_ui->Grid->highlight(row, Q::ColNumber, Q::ColPaid);
    const QuoteListRow quote = m_quotes->record(row - 1);
    m_selQuoteNumber = quote.quoteNum.trimmed();
    m_selInvoiced = quote.invoiced;
    m_selPaid = quote.paid;
    setQuoteRow(row);
}

void CustomersWindow::putQuoteRow(bool isNew)
{
    if (!isNew) {
        // The row is looked up by quote number; found at record 4, it becomes grid row 5. If the
        // number is not in the model, the selected row is updated instead.
        const int row = m_quotes->rowOf(m_quote.quoteNum);
        if (row >= 0)
            m_selQuoteRow = row + 1;
        m_quotes->setRecord(m_selQuoteRow - 1, listRow(m_quote));
    } else {
        // The count goes up before gridClicked is called below, because that returns at once when
        // it is 0, as it would for a customer's first quote.
        ++m_quoteCount;
        // The newest quote goes on top.
        m_quotes->prependRecord(listRow(m_quote));
        m_selQuoteRow = 1;
    }
    if (isNew)
        gridClicked(m_selQuoteRow);
}

void CustomersWindow::gridDoubleClicked(int row)
{
    // Enter and a double click on a quote edit it.
    if (row == 0 || m_quoteCount == 0 || row != m_selQuoteRow)
        return;
    editQuote();
}

void CustomersWindow::gridPopupRequested(const QPoint &globalPos)
{
    if (m_selQuoteRow == 0 || m_quoteCount == 0)
        return;
    ContextMenus &menus = m_ctx.menus;
    QList<QAction *> &ops = menus.mnuCustGridOps;
    // Paid can be changed only on an invoice, so the entry is disabled for a plain quote. The two
    // labels name the change that a click would make, not the present state.
    ops.at(PopPaid)->setEnabled(m_selInvoiced);
    ops.at(PopInvoice)->setText(m_selInvoiced ? QStringLiteral("UnInvoice") : QStringLiteral("Set as &Invoiced"));
    ops.at(PopPaid)->setText(m_selPaid ? QStringLiteral("Set as not paid") : QStringLiteral("Set as paid"));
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

void CustomersWindow::runQuoteEditor()
{
    m_ctx.messenger.setBusy(true);
    // The quote travels to the editor and back through state.currentQuote. It has to be in place
    // before setUp, and is copied back after the dialog closes so that callers can test
    // m_quote.saved.
    m_ctx.state.currentQuote = m_quote;
    QuoteEditor *editor = m_ctx.quoteEditors->quoteEditor();
    editor->setUp();
    m_ctx.dialogs.exec(*editor);
    m_ctx.messenger.setBusy(false);
    m_quote = m_ctx.state.currentQuote;
}

// Reads the quote afresh from the store by its cached number, so the editor does not start from
// what the grid shows. The grid row is rewritten only if the editor saved.
void CustomersWindow::editQuote()
{
    m_quote.loaded = true;
    m_quote.margin = m_curMargin;
    m_quote.custName = m_curFirst + u' ' + m_curLast;
    m_quote.customerId = m_curCustNumber;
    m_quote.quoteNum = m_selQuoteNumber;
    m_quote.isNew = false;
    if (!loadQuote(m_ctx, m_quote))
        return;
    runQuoteEditor();
    if (m_quote.saved)
        putQuoteRow(false);
}

// Since m_quote is reused between actions, the fields left from the previous quote are reset
// first. What remains different is whether the new quote starts empty or from the lines of the
// selected one.
void CustomersWindow::newQuoteClicked()
{
    m_quote.saved = false;
    m_quote.itemsMissing = false;
    m_quote.invoiced = false;
    m_quote.paid = false;
    m_quote.missingList.clear();
    m_quote.margin = m_curMargin;
    m_quote.customerId = m_curCustNumber;
    m_quote.taxable = m_curTaxable;
    m_quote.custName = m_curFirst + u' ' + m_curLast;
    m_quote.loaded = false;
    m_quote.isNew = true;
    // Tells loadQuote which quote to copy from.
    m_quote.quoteNum = m_selQuoteNumber;
    m_quote.lines.clear();
    // The box may still be checked while hidden because no row is selected, so both conditions are
    // tested.
    if (m_ui->ckCopyNew->isChecked() && !m_ui->ckCopyNew->isHidden()) {
        m_quote.loaded = true;
        if (!loadQuote(m_ctx, m_quote))
            return;
        // Replaces the source's number, so the copy does not go to the editor under it.
        m_quote.quoteNum = QStringLiteral("(?)");
    } else {
        m_quote.comments.clear();
    }
    // Done after the load, which would otherwise bring in the ship date, purchase order and date
    // of the copied quote.
    m_quote.shipDate.clear();
    m_quote.purchaseOrder.clear();
    m_quote.date = Clock::formatMdy(m_ctx.state.clock.now());
    runQuoteEditor();
    m_quote.missingList.clear();
    if (m_quote.saved)
        putQuoteRow(true);
}

void CustomersWindow::deleteQuote()
{
    const QString what = m_selInvoiced ? QStringLiteral("Invoice") : QStringLiteral("Quote");
    if (m_ctx.messenger.alert(QStringLiteral("Delete ") + what + u':' + m_selQuoteNumber, QString(),
                              MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    DbError e;
    const CustomerQuoteList::Deletion deletion = CustomerQuoteList(m_ctx.state).deleteQuote(m_selQuoteNumber, &e);
    // The row leaves the grid only if quoteDeleted accepts the outcome, so a refused or failed
    // deletion keeps it on show.
    if (CustomerMessages(m_ctx.messenger).quoteDeleted(deletion, e))
        removeQuoteRow();
}

void CustomersWindow::printQuote()
{
    // m_quote may still describe an earlier action's quote, so its account, number and customer
    // are set from the current selection before it is handed over.
    m_quote.acctName = m_curAccount;
    m_quote.quoteNum = m_selQuoteNumber;
    m_quote.customerId = m_curCustNumber;
    PrintPreview::showFor(m_ctx, m_quote, this);
}

void CustomersWindow::emailQuote()
{
    m_quote.acctName = m_curAccount;
    m_quote.quoteNum = m_selQuoteNumber;
    m_quote.customerId = m_curCustNumber;
    MailSender::sendQuote(m_ctx, m_quote);
}

void CustomersWindow::invoiceQuote()
{
    // The state the user saw on the grid is kept for applyInvoice, apart from whatever the load
    // below puts into m_quote. The same entry sets an invoice and takes it back.
    const bool wasInvoiced = m_selInvoiced;
    m_ui->Grid->setRow(m_selQuoteRow);
    // A paid invoice has to be set as not paid first; it is turned away here before anything is
    // loaded.
    if (m_selPaid) {
        m_ctx.messenger.alert(QStringLiteral("Set invoice as not paid first"), QStringLiteral("Error"),
                              MsgIcon::Information);
        return;
    }
    m_quote.quoteNum = m_selQuoteNumber;
    // The stored quote itself, not a copy of its lines.
    m_quote.isNew = false;
    if (!loadQuote(m_ctx, m_quote))
        return;
    if (m_quote.itemsMissing) {
        m_ctx.messenger.alert(QStringLiteral("Item(s) missing, edit to correct"), QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    Invoicing::Outcome done;
    {
        BusyPointer busy(m_ctx.messenger);
        done = Invoicing(m_ctx.state).applyInvoice(m_quote, wasInvoiced);
    }
    if (done.error.isChanged())
        m_ctx.messenger.alert(done.error.description, QString(), MsgIcon::Information);
    else if (done.error)
        m_ctx.messenger.alert(done.error.description);
    if (done.stockWarning)
        m_ctx.messenger.alert(QStringLiteral("One or more items have -100000 On Hand. If your not doing inventory "
                                             "tracking, shut it off (Admin/System/Inventory)."),
                              QStringLiteral("WARNING"), MsgIcon::Exclamation);
    // A changed outcome, reported above as information, refreshes the row as a success does. The
    // stock warning is independent of both and can come with either.
    if (done.ok() || done.error.isChanged())
        showQuoteStatus();
}

void CustomersWindow::paidQuote()
{
    m_quote.quoteNum = m_selQuoteNumber;
    // Toggles the flag: a quote shown as paid is set to not paid, and the reverse. The row is
    // refreshed on success and also when the outcome is a change.
    const DbError e = Invoicing(m_ctx.state).setPaid(m_quote, !m_selPaid);
    if (e.isNotFound())
        m_ctx.messenger.alert(QStringLiteral("Quote ") + m_selQuoteNumber + QStringLiteral(" not found, possibly deleted"));
    else if (e)
        m_ctx.messenger.alert(e.description);
    if (!e || e.isChanged())
        showQuoteStatus();
}

// Copies the status and date from m_quote to the cached flags and to the selected row together, so
// the menu labels and the grid agree. The number and purchase order in the row are kept.
void CustomersWindow::showQuoteStatus()
{
    m_selInvoiced = m_quote.invoiced;
    m_selPaid = m_quote.paid;
    QuoteListRow shown = m_quotes->record(m_selQuoteRow - 1);
    shown.invoiced = m_selInvoiced;
    shown.paid = m_selPaid;
    shown.date = m_quote.date;
    m_quotes->setRecord(m_selQuoteRow - 1, shown);
}

void CustomersWindow::deleteCustomerClicked()
{
    // The count held for the loaded grid decides the wording, so the user is warned when quotes go
    // along with the customer.
    const QString question = m_quoteCount > 0
                                 ? QStringLiteral("Quotes will be removed along with this customer. Want to proceed")
                                 : QStringLiteral("Remove this customer");
    if (m_ctx.messenger.alert(question, QStringLiteral("WAIT!"), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    CustomerRecords::RemoveOutcome removal;
    {
        BusyPointer busy(m_ctx.messenger);
        removal = CustomerRecords(m_ctx.state).remove(m_curCustNumber);
    }
    if (!CustomerMessages(m_ctx.messenger).removed(removal))
        return;
    // Deselects the customer, which also clears the quote grid.
    removeFromList();
}

void CustomersWindow::newCustomerClicked()
{
    // A reference to the shared buffer, not a copy: after the editor closes, buf holds what was
    // entered, including the customer number used for the list entry.
    CustomerRec &buf = m_ctx.state.custBuffer;
    m_ctx.messenger.setBusy(true);
    buf = CustomerRec{};
    buf.isNew = true;
    const bool saved = CustomerEditor::showFor(m_ctx, this);
    m_ctx.messenger.setBusy(false);
    if (!saved)
        return;
    addToList(CustomerEntry::nameOf(buf.lastName, buf.firstName), buf.company, QString::number(buf.customerId));
    // addToList has already selected the new line; this second pass keeps it selected through
    // m_reselectOnly, without another read of the record.
    refillList();
    setCustomerSelection(true);
    m_ui->frmCustomer->show();
}

void CustomersWindow::editCustomerClicked()
{
    CustomerRec &buf = m_ctx.state.custBuffer;
    DbError e;
    // The record is read anew into the shared buffer before editing, so the editor does not start
    // from leftovers of an earlier customer.
    const CustomerRecords::Read read = CustomerRecords(m_ctx.state).fetchRead(m_curCustNumber, buf, &e);
    if (!CustomerMessages(m_ctx.messenger).read(read, e))
        return;
    m_ctx.messenger.setBusy(true);
    const bool saved = CustomerEditor::showFor(m_ctx, this);
    m_ctx.messenger.setBusy(false);
    if (!saved)
        return;
    m_curMargin = buf.margin;
    m_curTaxable = buf.taxable;
    // A document printed from here on shows the account as it is now.
    m_curAccount = buf.acctName;
    updateListEntry(buf.firstName, buf.lastName, buf.company, QString::number(buf.customerId));
    // The list entry has just been renamed, so customerChosen takes the new names and number from
    // it and stops there. A full pass would reset the quote grid and the selected row.
    m_reselectOnly = true;
    customerChosen();
    m_selectedName = CustomerEntry::nameOf(buf.lastName, buf.firstName);
    m_quote.custName = m_curFirst + u' ' + m_curLast;
}
