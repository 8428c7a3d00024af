/*
 * Drives the customer window the way a user would, through its buttons, boxes, grid and popup, and
 * compares what it shows with what the data file then holds. A shared fixture seeds the file,
 * builds the window last and offers helpers that search, choose customers and act on quote rows;
 * the test classes inherit it, so each test starts from fresh data. Answers, popup choices and
 * dialog handlers must be queued before the click that needs them. Changes made by another running
 * copy are imitated by direct SQL on the file or by a separate process.
 */
#include "core/customers/customersearch.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/gridmouse.h"
#include "support/ui/testui.h"
#include "ui/common/grid.h"
#include "ui/customers/customerswindow.h"
#include "ui/printing/printpreview.h"
#include "ui/quotes/quoteeditor.h"
#include "ui/quotes/quotelinedialog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// New and newly invoiced quotes are dated from this fixed moment and show as 5/4/2026. The seeded
// quotes are all from 2024, so a new one belongs at the top of a newest-first list.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30));

/// A real data file with a few customers and their quotes, and the window on it.
class CustomersWindowFixture {
public:
    // The order matters: clock first, then the data, then reload, and the window last, so that
    // what the window loads when it is built, such as the account list, is already in the file.
    CustomersWindowFixture()
    {
        ui.state.clock.setFixed(Today);
        Database &db = ui.state.db();
        CustomerFixture::addAccount(db, QStringLiteral("ACME"));
        CustomerFixture::addAccount(db, QStringLiteral("ZED"));
        CustomerFixture::addCategory(db, QStringLiteral("Parts"));
        // Stock starts at 20. The seeded quotes don't touch it, even those stored as invoiced, so
        // 20 is the figure that later stock checks count from.
        CustomerFixture::addItem(db, QStringLiteral("A1"), QStringLiteral("Parts"), QStringLiteral("10.00"), 20);
        using C = CustomerFixture::Customer;
        // The "10" and true at the end match the Margin 10 and Taxable 1 that
        // ANewQuoteAndACopyLandAtTheTop expects on a quote created for this customer.
        CustomerFixture::addCustomer(db, C{1, "Ann", "Abbot", "ABC Corp", "Boston", "GENERAL", "10", true});
        CustomerFixture::addCustomer(db, C{2, "Bob", "Baker", "Abbey", "abington", "ACME"});
        CustomerFixture::addCustomer(db, C{3, "Cy", "Cable", "Cab", "Cabot"});
        // Customers 4 and 5 are a pair: "50% Off" and "500 Club" both begin with 50, so a search
        // for "50%" that took the percent sign as a wildcard would list both instead of customer 4
        // alone.
        CustomerFixture::addCustomer(db, C{4, "Di", "Percy", "50% Off", "Percival"});
        CustomerFixture::addCustomer(db, C{5, "Ed", "Peters", "500 Club", "Pexton"});
        // The empty company is deliberate: the company layout of the list shows "No company..."
        // for this customer, and the name layout leaves the column blank.
        CustomerFixture::addCustomer(db, C{12, "Tom", "Dozen", "", "Twelveton", "ZED"});
        CustomerFixture::addCustomer(db, C{13, "Larry", "Long", "The Very Long Company Name Ltd.", "Lee", "ZED"});
        using Q = CustomerFixture::Quote;
        // Three of item A1 at 10.00 each. Invoicing a quote with this line takes the stock from 20
        // to 17 and the sold count from 0 to 3.
        const QStringList lines{QStringLiteral("A1|10.00|3")};
        // Customer 1 gets one quote in each state: 1001 plain, 1002 invoiced, 1003 invoiced and
        // paid. The dates don't follow the numbers, so newest first gives 1002, 1003, 1001 in grid
        // rows 1, 2 and 3, and a list sorted by number would be noticed.
        CustomerFixture::addQuote(db, Q{1001, 1, QDateTime(QDate(2024, 1, 5), QTime(9, 0)), "PO-7", false, false, lines});
        CustomerFixture::addQuote(db, Q{1002, 1, QDateTime(QDate(2024, 3, 9), QTime(9, 0)), "", true, false, lines});
        CustomerFixture::addQuote(db, Q{1003, 1, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), "", true, true, lines});
        CustomerFixture::addQuote(db, Q{1042, 12, QDateTime(QDate(2024, 4, 1), QTime(9, 0)), "", false, false, lines});
        // Fixes the number the next new quote gets, so tests can expect 2000 and then 2001.
        ui.file.exec(QStringLiteral("UPDATE Admin SET QuoteNumber = 2000"));
        ui.reload();
        window = std::make_unique<CustomersWindow>(*ui.ctx);
        window->resize(900, 700);
        window->show();
        // Delivers the pending show and resize events, so that visibility and sizes are settled
        // before a test reads them.
        QApplication::processEvents();
    }

    // Finds a child by object name and type. A wrong name or type is recorded as a failure
    // carrying that name and gives null; ASSERT can't be used here because it needs a function
    // returning void.
    template <typename T> T *w(const QString &name)
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QComboBox *list() { return w<QComboBox>(QStringLiteral("cmbCust")); }
    Grid *grid() { return w<Grid>(QStringLiteral("Grid")); }
    QString count() { return w<QLabel>(QStringLiteral("lbCustCnt"))->text(); }

    // Runs a search as the user would. The mode number is also the suffix of the radio button's
    // name, so mode 4 clicks opSrch_4 and takes its text from the account list; the other modes
    // take theirs from the text box.
    void find(int mode, const QString &text)
    {
        // The mode comes first because it decides whether the window shows the account list or the
        // text box.
        w<QRadioButton>(QStringLiteral("opSrch_%1").arg(mode))->click();
        if (mode == CustomerSearch::Account)
            w<QComboBox>(QStringLiteral("cmbAcct"))->setCurrentText(text);
        else
            w<QLineEdit>(QStringLiteral("txtCust"))->setText(text);
        w<QPushButton>(QStringLiteral("cmdFindCust"))->click();
    }

    // Reads the customer number out of the tag in a list line: "Dozen,Tom[C#12]" gives 12. A line
    // without a tag gives 0, which no seeded customer has.
    static int numberOf(const QString &line)
    {
        static const QRegularExpression tag(QStringLiteral("\\[C#(\\d+)\\]"));
        return tag.match(line).captured(1).toInt();
    }
    /// Customer numbers of the list lines, top to bottom.
    std::vector<int> listed()
    {
        std::vector<int> out;
        for (int i = 0; i < list()->count(); ++i)
            out.push_back(numberOf(list()->itemText(i)));
        return out;
    }
    // Gives 0 when no line is chosen, matching the chosen column of the search cases.
    int chosen() { return list()->currentIndex() < 0 ? 0 : numberOf(list()->currentText()); }
    // Chooses through code, so Qt signals a change just when the index really changes. To choose
    // the current line a second time, use pickLine, which goes through the keyboard.
    void choose(int number)
    {
        for (int i = 0; i < list()->count(); ++i)
            if (numberOf(list()->itemText(i)) == number)
                return list()->setCurrentIndex(i);
        // Records the failure without ending the test, so checks after a failed choose still run
        // against the previous choice.
        ADD_FAILURE() << "customer " << number << " not listed";
    }

    // Reads the five cells of a row as text. Row 0 holds the headings and quotes start at row 1.
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << grid()->textMatrix(r, c);
        return out;
    }
    // Searches from row 1, so a result of 0 can't be mistaken for a quote; it means that the
    // number isn't listed.
    int rowOf(const QString &quoteNum)
    {
        for (int r = 1; r < grid()->rowCount(); ++r)
            if (grid()->textMatrix(r, 0) == quoteNum)
                return r;
        return 0;
    }

    void mouse(QEvent::Type type, int r, Qt::MouseButton button) { GridMouse::send(*grid(), type, r, button); }
    void click(int r, Qt::MouseButton button = Qt::LeftButton) { GridMouse::click(*grid(), r, button); }
    /// Right click over the grid, choosing a popup entry (nothing when empty).
    void popup(const QString &entry = QString())
    {
        // Emptied first, so that a right click that opens no popup leaves the list empty. The
        // tests that expect no popup depend on this.
        ui.dialogs.lastPopupEntries.clear();
        if (!entry.isEmpty())
            ui.dialogs.choosePopup(entry);
        // The right click always lands on row 1, yet the entry acts on the highlighted row: after
        // click(rowOf("1001")), which is row 3, the popup works on 1001. The tests therefore pick
        // the row first and call popup afterwards.
        click(1, Qt::RightButton);
    }

    /// Row numbers of the highlighted cells, one entry per highlighted block.
    QItemSelection highlighted() { return grid()->selectionModel()->selection(); }
    // True when the highlight is one block covering the five columns of row r and the grid's
    // current row agrees with it. The model doesn't count the heading row, so grid row 3 is model
    // row 2.
    bool highlightIsRow(int r)
    {
        const QItemSelection h = highlighted();
        return h.size() == 1 && h[0].top() == r - 1 && h[0].bottom() == r - 1 && h[0].left() == 0
               && h[0].right() == 4 && grid()->currentRow() == r;
    }
    /// The quote number the preview is shown for when Print is chosen in the popup.
    QString printed()
    {
        QString number;
        // The handler reads the current quote while the preview is open and then rejects the
        // dialog. It runs inside the popup call below, so the captured local is still alive; if no
        // dialog opens, the result stays empty.
        ui.dialogs.onDialog([this, &number](QDialog &) {
            number = ui.state.currentQuote.quoteNum;
            return int(QDialog::Rejected);
        });
        popup("Print");
        return number;
    }
    /// The user opens the customer list and picks a line there with the keyboard.
    void pickLine(int line)
    {
        QComboBox *combo = list();
        combo->setFocus();
        // F4 opens the list of a combo box. Moving the view's index below merely shifts the
        // highlight, and Return then confirms it. Unlike choose, this also counts as a pick when
        // the line was already the current one.
        QTest::keyClick(combo, Qt::Key_F4);
        QAbstractItemView *view = combo->view();
        EXPECT_TRUE(view->isVisible());
        view->setCurrentIndex(combo->model()->index(line, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Reads one value from the file and fails the test if the query itself fails. A query that
    // matches no row gives an invalid QVariant, which is how the tests tell that a record is gone.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QVariant v;
        EXPECT_FALSE(ui.state.db().scalar(sql, values, &v)) << sql.toStdString();
        return v;
    }

    /// Saves the quote editor when it is shown, after adding `addItem` from the catalogue.
    void saveInEditor(const QString &addItem = QString())
    {
        // Registers the handler and returns, so it must be called before the click that opens the
        // editor. addItem is captured by copy because the handler runs after this function has
        // ended.
        ui.dialogs.onDialog([this, addItem](QDialog &d) {
            // Casting to a reference throws if another dialog was opened, so the wrong dialog
            // can't go unnoticed.
            auto &editor = dynamic_cast<QuoteEditor &>(d);
            if (!addItem.isEmpty()) {
                auto *cats = editor.findChild<QListWidget *>(QStringLiteral("lstCats"));
                cats->setCurrentRow(0);
                Grid *catalogue = editor.findChild<Grid *>(QStringLiteral("gridProd"));
                int r = 1;
                while (r < catalogue->rowCount() && catalogue->textMatrix(r, 0) != addItem)
                    ++r;
                // A double click on the catalogue opens the quantity dialog while the editor's own
                // handler is still running, so the nested handler has to be in place before the
                // signal is emitted. It accepts the quantity as offered.
                ui.dialogs.onDialog([](QDialog &s) {
                    s.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
                    return s.result();
                });
                emit catalogue->cellDoubleClickedAt(r, 0);
            }
            editor.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
            // Passes on the result that Save gave the editor, so the code that opened it sees the
            // same outcome as with a real user.
            return editor.result();
        });
    }

    // Declared before the window because members are destroyed in reverse order: the window holds
    // on to the context owned here and must go first.
    TestUi ui;
    std::unique_ptr<CustomersWindow> window;
};

// The fixture is a separate class so that it can be combined with plain tests here and with the
// parameterized classes further down, which need a different GoogleTest base.
class CustomersTest : public ::testing::Test, public CustomersWindowFixture {};

// ---- the six searches -----------------------------------------------------

struct FindCase {
    const char *name;
    int mode;
    // In the customer number mode the leading digits count: "12x" looks for 12, and "x" becomes 0,
    // which finds nothing.
    const char *text;
    std::vector<int> listed;  ///< top to bottom after the search
    // The label pads the count to four digits after a colon. A search that finds nothing sets it
    // to :0000, except for a quote number that isn't found, which leaves the previous :0002 in
    // place.
    const char *count;
    int chosen;               ///< customer shown at once, 0 for none
    // A search without a result beeps once but shows no message; the test checks both.
    int beeps;
};

// Every case starts from the list of a company search for "ab" (Abbey, ABC Corp).
const FindCase findCases[] = {
    {"CompanyBeginsWithCaseInsensitive", 0, "ab", {2, 1}, ":0002", 0, 0},
    {"CompanyPercentIsLiteral", 0, "50%", {4}, ":0001", 0, 0},
    {"LastName", 1, "pe", {4, 5}, ":0002", 0, 0},
    {"City", 2, "CAB", {3}, ":0001", 0, 0},
    {"CustNumberShowsTheCustomerAtOnce", 3, "12", {12}, ":0001", 12, 0},
    {"CustNumberLeadingDigits", 3, "12x", {12}, ":0001", 12, 0},
    {"CustNumberWithoutDigitsIsZeroAndFindsNothing", 3, "x", {2, 1}, ":0000", 0, 1},
    {"Account", 4, "ZED", {12, 13}, ":0002", 0, 0},
    {"QuoteNumberShowsItsCustomer", 5, "1042", {12}, ":0001", 12, 0},
    {"QuoteNumberNotFoundOnlyBeeps", 5, "999", {2, 1}, ":0002", 0, 1},
    {"NothingFoundKeepsTheList", 0, "zz", {2, 1}, ":0000", 0, 1},
};

class CustomersFind : public ::testing::TestWithParam<FindCase>, public CustomersWindowFixture {};

// Starts from a known list, so a case can tell a list that was replaced from one that was kept.
// After a search for "zz" the lines {2, 1} must still be there.
TEST_P(CustomersFind, ListsTheCustomersOfEachMode)
{
    const FindCase &c = GetParam();
    find(CustomerSearch::Company, QStringLiteral("ab"));
    ASSERT_EQ(listed(), (std::vector<int>{2, 1}));
    // Drops whatever the first search recorded, so that the beeps belong to the search under test.
    ui.messenger.clear();

    find(c.mode, QString::fromUtf8(c.text));
    EXPECT_EQ(listed(), c.listed);
    EXPECT_EQ(count(), QString::fromUtf8(c.count));
    EXPECT_EQ(chosen(), c.chosen);
    EXPECT_EQ(ui.messenger.beeps, c.beeps);
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u'|').toStdString();
    EXPECT_TRUE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
    // The mode is remembered even when the search found nothing.
    EXPECT_EQ(ui.state.userSettings.cSrch, c.mode);
    // Only a customer shown at once has its quotes listed.
    EXPECT_EQ(grid()->textMatrix(1, 0), c.chosen == 12 ? QStringLiteral("1042") : QString());
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomersFind, ::testing::ValuesIn(findCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Typing a, *, b must leave "ab" in the box, and Enter must then run the search as the Find button
// does.
TEST_F(CustomersTest, StarIsDiscardedAndEnterRunsFind)
{
    w<QRadioButton>(QStringLiteral("opSrch_0"))->click();
    auto *box = w<QLineEdit>(QStringLiteral("txtCust"));
    box->setFocus();
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("*"), QStringLiteral("b")}) {
        // The character is carried in the event's text. sendEvent delivers the event before it
        // returns, so it can live on the stack.
        QKeyEvent press(QEvent::KeyPress, key.at(0).unicode(), Qt::NoModifier, key);
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(box->text(), "ab");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(listed(), (std::vector<int>{2, 1}));
}

TEST_F(CustomersTest, BeforeAnySearchTheSelectionIsHiddenAndEmptySearchesAreRefused)
{
    EXPECT_FALSE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
    // Blanks alone count as no text, so this is refused like an empty box.
    find(CustomerSearch::LastName, QStringLiteral("  "));
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "Enter a search string");
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Information);
    find(CustomerSearch::Account, QString());
    EXPECT_EQ(ui.messenger.lastText(), "Select an Account name");
    // One beep for each of the two refusals. The customer frame stays hidden, as neither search
    // was run.
    EXPECT_EQ(ui.messenger.beeps, 2);
    EXPECT_FALSE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
}

TEST_F(CustomersTest, TheWindowKeepsItsSizeWhateverASearchShows)
{
    // What a search shows appears in room kept for it: the window never grows, in
    // the frame or on the screen, and its least size stays as it opened.
    const QSize least = window->minimumSizeHint();
    // Both sizes are taken before the first search. The minimum size hint is checked as well as
    // the size, because a layout can ask for more room before the window has grown.
    const QSize size = window->size();
    // No last name begins with W, so this covers a search with no result; the account search after
    // it makes the customer frame appear.
    find(CustomerSearch::LastName, QStringLiteral("W"));
    find(CustomerSearch::Account, QStringLiteral("ZED"));
    ASSERT_TRUE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
    EXPECT_EQ(window->minimumSizeHint(), least);
    EXPECT_EQ(window->size(), size);
    find(CustomerSearch::LastName, QStringLiteral("A"));
    EXPECT_EQ(window->minimumSizeHint(), least);
}

// ---- the list ---------------------------------------------------------------

TEST_F(CustomersTest, BothLayoutsPadTheColumnsAndSortTheLines)
{
    // ZED has one customer without a company and one with a long company name, which between them
    // show the filler text and the padding. The columns line up on screen because the font has a
    // fixed pitch.
    find(CustomerSearch::Account, QStringLiteral("ZED"));
    EXPECT_TRUE(list()->font().family().contains("Courier New"));
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->itemText(0), "No company...                  Dozen,Tom[C#12]");
    EXPECT_EQ(list()->itemText(1), "The Very Long Company Name Ltd. Long,Larry[C#13]");

    w<QRadioButton>(QStringLiteral("opSelectCust_1"))->click();
    // Clicking the layout button also stores the choice in the user's settings, which a new window
    // reads when it loads.
    EXPECT_EQ(ui.state.userSettings.cSelect, 1);
    EXPECT_EQ(list()->itemText(0), "Dozen,Tom[C#12]                         ");
    EXPECT_EQ(list()->itemText(1), "Long,Larry[C#13]                        The Very Long Company Name Ltd.");
    // Item data still leads each line to its own customer.
    choose(13);
    // Confirms in the file that 1042 belongs to customer 12. An empty grid for 13 and 1042 for 12
    // then prove that the reordered lines still lead to the right customers.
    EXPECT_EQ(value("SELECT customerID FROM quotes WHERE QuoteNum = 1042").toInt(), 12);
    EXPECT_EQ(grid()->textMatrix(1, 0), QString());
    choose(12);
    EXPECT_EQ(grid()->textMatrix(1, 0), "1042");
}

// The new customers join customer 2, "Abbey", in one account, so a single search lists them
// together. Comparing plain character codes would put "ABLE" before "Abbey" and the capital É
// before the small é whatever letters follow.
TEST_F(CustomersTest, LinesSortIgnoringCaseLettersBeyondAsciiIncluded)
{
    Database &db = ui.state.db();
    using C = CustomerFixture::Customer;
    CustomerFixture::addCustomer(db, C{21, "Y", "X", "\u00e9clat", "Ely", "ACME"});
    CustomerFixture::addCustomer(db, C{22, "Y", "X", "Zeta", "Ely", "ACME"});
    CustomerFixture::addCustomer(db, C{23, "Y", "X", "\u00c9CLAIR", "Ely", "ACME"});
    // Customers 24 and 25 differ in letter case alone, so their companies tie; the lines then
    // differ just in the number, and 24 comes before 25. Likewise "ÉCLAIR" comes before "éclat"
    // because i precedes t.
    CustomerFixture::addCustomer(db, C{24, "Y", "X", "able", "Ely", "ACME"});
    CustomerFixture::addCustomer(db, C{25, "Y", "X", "ABLE", "Ely", "ACME"});
    find(CustomerSearch::Account, QStringLiteral("ACME"));
    // Letter case never decides; an accented capital sorts with its small letter, after z.
    EXPECT_EQ(listed(), (std::vector<int>{2, 24, 25, 22, 23, 21}));
}

TEST_F(CustomersTest, SwitchingTheLayoutKeepsTheCustomerWithoutReloadingIt)
{
    find(CustomerSearch::Company, QStringLiteral("ab"));
    choose(1);
    // Four rows: the headings and three quotes.
    ASSERT_EQ(grid()->rowCount(), 4);
    // Another copy deletes a quote; the grid is not reread by a change of layout.
    ui.file.exec(QStringLiteral("DELETE FROM quotes WHERE QuoteNum = 1001"));
    w<QRadioButton>(QStringLiteral("opSelectCust_1"))->click();
    EXPECT_EQ(chosen(), 1);
    EXPECT_TRUE(list()->currentText().startsWith("Abbot,Ann[C#1]"));
    EXPECT_EQ(grid()->rowCount(), 4);
    // 1001 is gone from the file but still stands in row 3, which shows that the grid was left
    // alone by the change of layout.
    EXPECT_EQ(rowOf("1001"), 3);
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    w<QRadioButton>(QStringLiteral("opSelectCust_0"))->click();
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(grid()->rowCount(), 4);
}

TEST_F(CustomersTest, ChoosingACustomerListsItsQuotesNewestFirst)
{
    find(CustomerSearch::Company, QStringLiteral("ab"));
    // No customer is chosen after this search, since it found two, and a quote can't be created
    // without one.
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("cmdNewQuote"))->isEnabled());
    choose(1);
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(row(0), (QStringList{"Number", "Date", "Pur. Order", "Invoiced?", "Paid?"}));
    // Newest first by date, not by number. The last two columns say Yes or stay blank.
    EXPECT_EQ(row(1), (QStringList{"1002", "3/9/2024", "", "Yes", ""}));
    EXPECT_EQ(row(2), (QStringList{"1003", "2/1/2024", "", "Yes", "Yes"}));
    EXPECT_EQ(row(3), (QStringList{"1001", "1/5/2024", "PO-7", "", ""}));
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdNewQuote"))->isEnabled());
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    // A chosen customer can be edited; a new one can be added at any time.
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdNew"))->isEnabled());
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    click(2);
    // The offer to copy a quote appears once a row holding a quote has been clicked.
    EXPECT_TRUE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());

    choose(2);
    // Customer 2 has no quotes, and the grid keeps one blank row below the headings. Clicking that
    // row selects no quote, so neither the copy box nor the popup appears.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    click(1);
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    popup();
    EXPECT_TRUE(ui.dialogs.lastPopupEntries.isEmpty());
}

TEST_F(CustomersTest, ACustomerDeletedByAnotherCopyIsReportedAndDeselected)
{
    find(CustomerSearch::Company, QStringLiteral("ab"));
    // Deleted after the list was filled, so the line is still there and the loss comes to light
    // when the customer is read.
    ui.file.exec(QStringLiteral("DELETE FROM customers WHERE CustomerID = 1"));
    choose(1);
    EXPECT_EQ(ui.messenger.lastText(), "Customer not found");
    EXPECT_EQ(ui.messenger.shown.last().title, "ERROR");
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("cmdNewQuote"))->isEnabled());
}

// ---- the popup ----------------------------------------------------------------

struct PopupCase {
    const char *name;
    const char *quote;
    // The fifth entry tells the three states apart: "-Set as paid" for the plain quote, "Set as
    // paid" for the unpaid invoice and "Set as not paid" for the paid one. The fourth depends just
    // on whether the quote is invoiced.
    QStringList entries;
};

const PopupCase popupCases[] = {
    {"Quote", "1001", {"&Edit", "&Delete", "&Print", "Set as &Invoiced", "-Set as paid", "Send by e-&mail..."}},
    {"Invoice", "1002", {"&Edit", "&Delete", "&Print", "UnInvoice", "Set as paid", "Send by e-&mail..."}},
    {"PaidInvoice", "1003", {"&Edit", "&Delete", "&Print", "UnInvoice", "Set as not paid", "Send by e-&mail..."}},
};

class CustomersPopup : public ::testing::TestWithParam<PopupCase>, public CustomersWindowFixture {};

TEST_P(CustomersPopup, OffersTheEntriesOfTheRowsState)
{
    // A search by customer number shows the single match at once, so its quotes are listed without
    // a separate choose.
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    popup();
    EXPECT_TRUE(ui.dialogs.lastPopupEntries.isEmpty()) << "no popup before a row is clicked";
    click(rowOf(QString::fromUtf8(GetParam().quote)));
    popup();
    EXPECT_EQ(ui.dialogs.lastPopupEntries, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomersPopup, ::testing::ValuesIn(popupCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Follows one quote to an invoice and back. Invoicing takes 3 from stock (20 to 17), adds 3 to the
// sold count and sets the date to today; taking it back returns the stock to 20.
TEST_F(CustomersTest, InvoicingFromTheGridMovesStockAndDatesTheRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    popup("Set as Invoiced");
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u'|').toStdString();
    // The row is looked up by its number, so the check doesn't depend on where the row stands
    // after its date changed.
    EXPECT_EQ(row(rowOf("1001")), (QStringList{"1001", "5/4/2026", "PO-7", "Yes", ""}));
    EXPECT_EQ(value("SELECT NumOnHand FROM items WHERE ItemNum = 'A1'").toInt(), 17);
    EXPECT_EQ(value("SELECT NumSold FROM items WHERE ItemNum = 'A1'").toInt(), 3);
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1001").toInt(), 1);
    popup();
    EXPECT_EQ(ui.dialogs.lastPopupEntries.at(3), "UnInvoice");
    EXPECT_EQ(ui.dialogs.lastPopupEntries.at(4), "Set as paid");

    popup("UnInvoice");
    // The date isn't put back: the row keeps 5/4/2026 instead of the original 1/5/2024.
    EXPECT_EQ(row(rowOf("1001")), (QStringList{"1001", "5/4/2026", "PO-7", "", ""}));
    EXPECT_EQ(value("SELECT NumOnHand FROM items WHERE ItemNum = 'A1'").toInt(), 20);
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1001").toInt(), 0);
}

TEST_F(CustomersTest, InvoicingStockPastTheBoundWarnsOnceAfterTheInvoiceIsStored)
{
    // Starts one beyond the bound of -100000. The invoice is then stored with a warning, but the
    // stock stays at -100001 instead of falling by 3 to -100004.
    ui.file.exec(QStringLiteral("UPDATE items SET NumOnHand = -100001 WHERE ItemNum = 'A1'"));
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    popup("Set as Invoiced");
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "One or more items have -100000 On Hand. If your not doing inventory "
                                          "tracking, shut it off (Admin/System/Inventory).");
    EXPECT_EQ(ui.messenger.shown[0].title, "WARNING");
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.messenger.beeps, 1);
    // The messenger must not be left marked as busy once the warning has been shown.
    EXPECT_FALSE(ui.messenger.busy);
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1001").toInt(), 1);
    EXPECT_EQ(value("SELECT NumOnHand FROM items WHERE ItemNum = 'A1'").toInt(), -100001);
    EXPECT_EQ(row(rowOf("1001")).at(3), "Yes");
}

TEST_F(CustomersTest, InvoicingWhatAnotherCopyInvoicedSaysWhyAndShowsTheStoredRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    // The row is clicked before the other process invoices it, so the grid still shows a plain
    // quote when the popup opens. finish must return first, so that the change is in the file by
    // then.
    DataToolRun other({QStringLiteral("invoice"), ui.file.path(), QStringLiteral("1001")});
    ASSERT_EQ(other.finish(), 0) << other.err().toStdString();
    popup("Set as Invoiced");
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "Quote 1001 was already invoiced by another user.");
    EXPECT_EQ(ui.messenger.shown[0].title, QString());
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_FALSE(ui.messenger.busy);
    EXPECT_EQ(row(rowOf("1001")).at(3), "Yes");
    // Three and not six: the sale was counted by the other process and isn't counted again here.
    EXPECT_EQ(value("SELECT NumSold FROM items WHERE ItemNum = 'A1'").toInt(), 3);
}

// A paid invoice has to be set as not paid before it can be taken back. The refusal leaves the
// flag, the stock and the row as they were.
TEST_F(CustomersTest, UnInvoicingAPaidInvoiceIsRefused)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1003"));
    popup("UnInvoice");
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "Set invoice as not paid first");
    EXPECT_EQ(ui.messenger.shown[0].title, "Error");
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1003").toInt(), 1);
    EXPECT_EQ(value("SELECT NumOnHand FROM items WHERE ItemNum = 'A1'").toInt(), 20);
    EXPECT_EQ(row(rowOf("1003")), (QStringList{"1003", "2/1/2024", "", "Yes", "Yes"}));
}

TEST_F(CustomersTest, AQuoteWithAMissingItemIsNeitherInvoicedNorTakenBack)
{
    // The item left the catalogue, as the inventory window's Delete takes it.
    ui.file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A1'"));
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    popup("Set as Invoiced");
    EXPECT_EQ(ui.messenger.lastText(), "Item(s) missing, edit to correct");
    EXPECT_EQ(ui.messenger.shown.last().title, "ERROR");
    // The refusal shows in both places: the stored flag is still 0 and the row's invoiced column
    // is still blank.
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1001").toInt(), 0);
    EXPECT_EQ(row(rowOf("1001")).at(3), "");
}

// The stored flag and the fifth column must change together, in both directions and without a
// message.
TEST_F(CustomersTest, PaidTogglesTheStoredFlagAndTheRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1002"));
    popup("Set as paid");
    EXPECT_EQ(value("SELECT Paid FROM quotes WHERE QuoteNum = 1002").toInt(), 1);
    EXPECT_EQ(row(rowOf("1002")).at(4), "Yes");
    popup("Set as not paid");
    EXPECT_EQ(value("SELECT Paid FROM quotes WHERE QuoteNum = 1002").toInt(), 0);
    EXPECT_EQ(row(rowOf("1002")).at(4), "");
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
}

TEST_F(CustomersTest, PaidOnAnInvoiceAnotherCopyDeletedNamesIt)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1002"));
    // Deleting customer 1 in another process takes its quotes along, while this window still lists
    // 1002. The message has to name the invoice that was acted on.
    DataToolRun other({QStringLiteral("customer"), ui.file.path(), QStringLiteral("1"), QStringLiteral("--delete")});
    ASSERT_EQ(other.finish(), 0) << other.err().toStdString();
    popup("Set as paid");
    EXPECT_EQ(ui.messenger.texts(), QStringList{"Quote 1002 not found, possibly deleted"});
}

TEST_F(CustomersTest, DeletingTheOnlyQuoteLeavesOneEmptyRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("12"));
    click(1);
    EXPECT_TRUE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    // The answer is queued before the popup, because the question is asked while popup is still
    // running.
    ui.messenger.answer(MsgAnswer::Yes);
    popup("Delete");
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "Delete Quote:1042");
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(ui.messenger.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(value("SELECT 1 FROM quotes WHERE QuoteNum = 1042").isValid());
    EXPECT_EQ(grid()->rowCount(), 2);
    // The last quote leaves a blank row behind, as for a customer who never had quotes. The copy
    // box and the popup go away with the selection.
    EXPECT_EQ(row(1), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    popup();
    EXPECT_TRUE(ui.dialogs.lastPopupEntries.isEmpty());
}

// The same entry asks about an "Invoice" when the row is invoiced. No must leave the record and
// the row alone; Yes then removes both.
TEST_F(CustomersTest, DeletingAnInvoiceAsksForTheInvoiceAndNoKeepsIt)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1002"));
    ui.messenger.answer(MsgAnswer::No);
    popup("Delete");
    EXPECT_EQ(ui.messenger.lastText(), "Delete Invoice:1002");
    EXPECT_TRUE(value("SELECT 1 FROM quotes WHERE QuoteNum = 1002").isValid());
    EXPECT_EQ(grid()->rowCount(), 4);

    ui.messenger.answer(MsgAnswer::Yes);
    popup("Delete");
    EXPECT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(rowOf("1002"), 0);
    // Deleting an invoice doesn't return its goods: the stock stays at 20 and doesn't rise to 23.
    EXPECT_EQ(value("SELECT NumOnHand FROM items WHERE ItemNum = 'A1'").toInt(), 20);
}

TEST_F(CustomersTest, PrintShowsThePreviewOfThePreparedQuote)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1002"));
    bool shown = false;
    ui.dialogs.onDialog([&shown](QDialog &d) {
        // The pointer form of dynamic_cast gives null for another type of dialog, so this checks
        // that the preview was opened, not just some dialog.
        shown = dynamic_cast<PrintPreview *>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    popup("Print");
    EXPECT_TRUE(shown);
    // Read after the dialog has closed: the prepared quote stays in the shared state and holds the
    // customer's details along with its one line.
    const QuoteRec &q = ui.state.currentQuote;
    EXPECT_EQ(q.quoteNum, "1002");
    EXPECT_EQ(q.acctName, "GENERAL");
    EXPECT_EQ(q.company, "ABC Corp");
    EXPECT_EQ(q.custName, "Ann Abbot");
    EXPECT_TRUE(q.invoiced);
    EXPECT_EQ(q.lineCount(), 1);
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u'|').toStdString();
}

TEST_F(CustomersTest, CtrlPPrintsTheHighlightedQuoteAndNothingWithoutOne)
{
    // Qt runs shortcuts for the active window, so the test window is made active before Ctrl+P is
    // sent.
    QApplication::setActiveWindow(window.get());
    // With no customer chosen there is no quote to print, and the key must open nothing.
    QTest::keySequence(grid(), QKeySequence::Print);
    EXPECT_TRUE(ui.dialogs.dialogsShown.isEmpty());
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1002"));
    QString printed;
    ui.dialogs.onDialog([this, &printed](QDialog &d) {
        printed = ui.state.currentQuote.quoteNum;
        EXPECT_TRUE(dynamic_cast<PrintPreview *>(&d));
        return int(QDialog::Rejected);
    });
    QTest::keySequence(grid(), QKeySequence::Print);
    EXPECT_EQ(printed, "1002");
}

TEST_F(CustomersTest, AQuoteWithAMissingItemIsNotPrinted)
{
    // Without its item the quote can't be prepared for printing, so a message takes the place of
    // the preview.
    ui.file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A1'"));
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    popup("Print");
    EXPECT_TRUE(ui.dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(ui.messenger.lastText(), "Print cancelled, items missing");
}

// ---- what the user sees is what the grid acts on ----------------------------------

struct MoveCase {
    const char *name;
    const char *from;   ///< quote clicked first
    // Stored as an int and turned back into a Qt::Key where it is sent. The three rows fit on one
    // page, so PageDown and End both land on 1001, and PageUp and Home on 1002.
    int key;
    const char *to;     ///< quote highlighted after the key
    const char *paid;   ///< the popup's last entry for that quote
};

const MoveCase moveCases[] = {
    // Customer 1's quotes, newest first: 1002 invoice, 1003 paid invoice, 1001 quote.
    {"Down", "1002", Qt::Key_Down, "1003", "Set as not paid"},
    {"Up", "1001", Qt::Key_Up, "1003", "Set as not paid"},
    {"PageDown", "1002", Qt::Key_PageDown, "1001", "-Set as paid"},
    {"PageUp", "1001", Qt::Key_PageUp, "1002", "Set as paid"},
    {"End", "1002", Qt::Key_End, "1001", "-Set as paid"},
    {"Home", "1001", Qt::Key_Home, "1002", "Set as paid"},
};

class CustomersMove : public ::testing::TestWithParam<MoveCase>, public CustomersWindowFixture {};

// Moving by key must shift the highlight, the popup and printing together. If the popup kept to
// the clicked row, "Down" from 1002 would still offer "Set as paid".
TEST_P(CustomersMove, ThePopupAndPrintActOnTheHighlightedQuote)
{
    const MoveCase &c = GetParam();
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf(QString::fromUtf8(c.from)));
    QTest::keyClick(grid(), Qt::Key(c.key));
    const int to = rowOf(QString::fromUtf8(c.to));
    EXPECT_TRUE(highlightIsRow(to));
    popup();
    // Six entries are required before index 4 is read; that index is the paid entry, which differs
    // for each of the three quotes.
    ASSERT_EQ(ui.dialogs.lastPopupEntries.size(), 6);
    EXPECT_EQ(ui.dialogs.lastPopupEntries.at(4), QString::fromUtf8(c.paid));
    EXPECT_EQ(printed(), QString::fromUtf8(c.to));
}

INSTANTIATE_TEST_SUITE_P(Keys, CustomersMove, ::testing::ValuesIn(moveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomersTest, ADragHighlightsTheRowWhereItEndsAndThePopupActsOnIt)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    Grid *g = grid();
    // Gives the middle of a grid row's second cell, in the coordinates that the mouse events on
    // the viewport use. Model rows start at 0, hence r - 1.
    const auto at = [g](int r) { return g->visualRect(g->model()->index(r - 1, 1)).center(); };
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    QTest::mouseMove(g->viewport(), at(2));
    QTest::mouseMove(g->viewport(), at(3));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(3));
    // The drag passes over three rows but must leave one highlighted, the last, rather than the
    // whole range.
    EXPECT_TRUE(highlightIsRow(3));
    EXPECT_TRUE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    // Answering No keeps the quote; the wording of the question alone shows which row the popup
    // acted on.
    ui.messenger.answer(MsgAnswer::No);
    popup("Delete");
    EXPECT_EQ(ui.messenger.lastText(), "Delete Quote:1001");
}

TEST_F(CustomersTest, EnterOnAQuoteRowEditsIt)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    // Before a row is picked the first one is current, so two presses of Down reach row 3, which
    // is 1001.
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    QString edited;
    ui.dialogs.onDialog([this, &edited](QDialog &d) {
        // Noted while the editor is open, to prove that Enter opened the quote of the highlighted
        // row.
        edited = ui.state.currentQuote.quoteNum;
        d.findChild<QLineEdit *>(QStringLiteral("txtPO"))->setText(QStringLiteral("PO-9"));
        d.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return d.result();
    });
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(edited, "1001");
    // Saving changes the purchase order and leaves the date alone, so the quote keeps its place in
    // row 3.
    EXPECT_EQ(row(3), (QStringList{"1001", "1/5/2024", "PO-9", "", ""}));
    EXPECT_EQ(value("SELECT PurchaseOrder FROM quotes WHERE QuoteNum = 1001").toString(), "PO-9");
}

// The Menu key and Shift+F10 are two keyboard ways to ask for a context menu, and both must behave
// alike.
struct PopupKeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

const PopupKeyCase popupKeyCases[] = {
    {"MenuKey", Qt::Key_Menu, Qt::NoModifier},
    {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier},
};

class CustomersPopupKeys : public ::testing::TestWithParam<PopupKeyCase>, public CustomersWindowFixture {};

TEST_P(CustomersPopupKeys, OpenThePopupForTheCurrentRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    grid()->setFocus();
    // Before any row is picked, the current row is the first.
    QTest::keyClick(grid(), Qt::Key(GetParam().key), GetParam().modifiers);
    // These are the entries of 1002, the unpaid invoice in row 1. A right click opens nothing
    // before a row is clicked, but the keyboard takes the current row and highlights it.
    EXPECT_EQ(ui.dialogs.lastPopupEntries,
              (QStringList{"&Edit", "&Delete", "&Print", "UnInvoice", "Set as paid", "Send by e-&mail..."}));
    EXPECT_TRUE(highlightIsRow(1));

    QTest::keyClick(grid(), Qt::Key_End);
    ui.dialogs.choosePopup(QStringLiteral("Set as Invoiced"));
    QTest::keyClick(grid(), Qt::Key(GetParam().key), GetParam().modifiers);
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 1001").toInt(), 1);
    // The row is still third although invoicing dates it today: the grid is updated in place and
    // not sorted again.
    EXPECT_EQ(row(3).at(3), "Yes");
}

INSTANTIATE_TEST_SUITE_P(Keys, CustomersPopupKeys, ::testing::ValuesIn(popupKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- choosing the chosen customer again ----------------------------------------------

TEST_F(CustomersTest, ChoosingTheChosenCustomerAgainShowsWhatAnotherCopyAdded)
{
    // A second pick of the same line doesn't change the index, so a window that listened just for
    // index changes would go on showing the old quotes.
    find(CustomerSearch::Company, QStringLiteral("ab"));
    const int abc = list()->findText(QStringLiteral("ABC Corp"), Qt::MatchStartsWith);
    ASSERT_GE(abc, 0);
    pickLine(abc);
    ASSERT_EQ(chosen(), 1);
    ASSERT_EQ(grid()->rowCount(), 4);

    // Another copy of the program adds quotes meanwhile.
    QProcess other;
    other.start(QStringLiteral(TALLYMAN_DATA_TOOL),
                {QStringLiteral("demo"), ui.state.fullDataPath(), QStringLiteral("--quotes"), QStringLiteral("30")});
    // Waits up to 60,000 milliseconds; a timeout or a failed start gives false and ends the test
    // here.
    ASSERT_TRUE(other.waitForFinished(60000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // The other process decides how many of its 30 quotes go to this customer, so the expected
    // number is read from the file. It must exceed the 3 seeded ones, or the grid check below
    // would prove nothing.
    const int stored = value("SELECT COUNT(*) FROM quotes WHERE customerID = 1").toInt();
    ASSERT_GT(stored, 3) << "the other copy added no quote for this customer";

    ui.messenger.clear();
    pickLine(abc);
    EXPECT_EQ(chosen(), 1);
    // One more than the quotes in the file, for the heading row.
    EXPECT_EQ(grid()->rowCount(), stored + 1);
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u'|').toStdString();
}

// Picking another line both changes the index and confirms a choice, two signals in Qt. Because
// the customer is gone from the file, each read shows a message, so exactly one message means
// exactly one read.
TEST_F(CustomersTest, PickingAnotherLineReadsTheCustomerOnce)
{
    find(CustomerSearch::Company, QStringLiteral("ab"));
    ui.file.exec(QStringLiteral("DELETE FROM customers WHERE CustomerID = 1"));
    pickLine(list()->findText(QStringLiteral("ABC Corp"), Qt::MatchStartsWith));
    EXPECT_EQ(ui.messenger.texts(), QStringList{"Customer not found"});
}

// ---- boxes, screen readers and widths ------------------------------------------------

TEST_F(CustomersTest, TheSearchBoxTakesPastedTextByItsRuleAndDeleteAsX11SendsIt)
{
    auto *box = w<QLineEdit>(QStringLiteral("txtCust"));
    box->setText(QStringLiteral("abc"));
    box->setFocus();
    // With the cursor at the front, Delete must remove the "a".
    box->setCursorPosition(0);
    // The event carries the text 0x7f, a control character. A box that went by the text alone
    // might treat the key as typed input instead of deleting.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(box, &del);
    EXPECT_EQ(box->text(), "bc");
    // The star makes the whole paste fail: the box keeps "bc" and doesn't take the "a" on its own.
    QGuiApplication::clipboard()->setText(QStringLiteral("a*"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "bc");
    // Accepted at the cursor, which is still at the front, so "Ab" before "bc" gives "Abbc".
    QGuiApplication::clipboard()->setText(QStringLiteral("Ab"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "Abbc");
    EXPECT_EQ(ui.messenger.beeps, 0);
}

TEST_F(CustomersTest, ScreenReadersHearTheFoundCountAndEveryQuoteCell)
{
    // Returns what a screen reader announces for a widget, which may differ from the text on
    // screen.
    const auto name = [](QObject *o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
    auto *count = w<QLabel>(QStringLiteral("lbCustCnt"));
    find(CustomerSearch::Company, QStringLiteral("ab"));
    // The spoken count is a plain number with its meaning, while the label itself shows the padded
    // ":0002".
    EXPECT_EQ(name(count), "Customers found 2");
    find(CustomerSearch::Company, QStringLiteral("zz"));
    EXPECT_EQ(name(count), "Customers found 0");
    EXPECT_EQ(count->text(), ":0000");

    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->text(QAccessible::Name), "Quotes");
    // Three and not four: the headings aren't a row of the accessible table. They are read as
    // column descriptions instead, as the last check does.
    EXPECT_EQ(table->tableInterface()->rowCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Cells count from 0 here and from 1 in the grid, so r - 1 meets the same cell that
            // textMatrix(r, c) reads.
            QAccessibleInterface *cell = table->tableInterface()->cellAt(r - 1, c);
            ASSERT_TRUE(cell) << r << "," << c;
            EXPECT_EQ(cell->text(QAccessible::Name), grid()->textMatrix(r, c)) << r << "," << c;
        }
    }
    EXPECT_EQ(table->tableInterface()->columnDescription(2), "Pur. Order");
}

TEST_F(CustomersTest, TheQuoteGridFillsTheWidthAndTheListShowsItsLongestLine)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    // A narrow and a wide window, to show that the columns are fitted again after a resize and not
    // just when the window opens.
    for (const int width : {900, 1300}) {
        window->resize(width, 700);
        QApplication::processEvents();
        Grid *g = grid();
        int used = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            used += g->columnWidth(c);
        // The column widths must add up to the visible width exactly: less would leave a gap at
        // the right, more would bring up the scroll bar.
        EXPECT_EQ(used, g->viewport()->width()) << width;
        // The purchase order column must still have room for 14 capital letters at either width.
        EXPECT_GT(g->columnWidth(2), g->fontMetrics().horizontalAdvance(QString(14, u'A'))) << width;
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << width;
    }

    // By name, the long company follows a padded name: the longest line of the list.
    window->resize(window->minimumSize());
    w<QRadioButton>(QStringLiteral("opSelectCust_1"))->click();
    find(CustomerSearch::Account, QStringLiteral("ZED"));
    QComboBox *combo = list();
    // The line with the most characters is also the widest, because the list uses a fixed-pitch
    // font.
    QString longest;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).size() > longest.size())
            longest = combo->itemText(i);
    const int needed = combo->view()->fontMetrics().horizontalAdvance(longest);
    // Makes sure that the test means something: if the closed box were already wide enough, the
    // open list would fit its longest line without widening.
    ASSERT_LT(combo->width(), needed) << "the closed list must be narrower than its longest line";
    combo->showPopup();
    QApplication::processEvents();
    EXPECT_GE(combo->view()->viewport()->width(), needed);
    combo->hidePopup();
}

// ---- customers ------------------------------------------------------------------

TEST_F(CustomersTest, DeletingACustomerRemovesItsQuotesAndItsLine)
{
    // Two customers are listed, so the first deletion leaves a line behind and the second empties
    // the list.
    find(CustomerSearch::Company, QStringLiteral("ab"));
    choose(1);
    ui.messenger.answer(MsgAnswer::Yes);
    w<QPushButton>(QStringLiteral("cmdDelete"))->click();
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, "Quotes will be removed along with this customer. Want to proceed");
    EXPECT_EQ(ui.messenger.shown[0].title, "WAIT!");
    EXPECT_FALSE(value("SELECT 1 FROM customers WHERE CustomerID = 1").isValid());
    EXPECT_EQ(value("SELECT COUNT(*) FROM quotes WHERE customerID = 1").toInt(), 0);
    // The line is removed from the list without a new search, and no other customer is chosen in
    // its place.
    EXPECT_EQ(listed(), (std::vector<int>{2}));
    EXPECT_EQ(chosen(), 0);
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(grid()->rowCount(), 2);
    // The remaining line was renumbered: it still leads to its own customer.
    choose(2);
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());

    // Starts the record afresh, so that shown[0] below is the question for the second customer and
    // not the first.
    ui.messenger.clear();
    ui.messenger.answer(MsgAnswer::Yes);
    w<QPushButton>(QStringLiteral("cmdDelete"))->click();
    // Customer 2 has no quotes, so the question doesn't mention any. With the list then empty, the
    // customer frame is hidden again.
    EXPECT_EQ(ui.messenger.shown[0].text, "Remove this customer");
    EXPECT_FALSE(value("SELECT 1 FROM customers WHERE CustomerID = 2").isValid());
    EXPECT_FALSE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
}

TEST_F(CustomersTest, AFailedQuoteDeletionKeepsTheCustomerAndTheList)
{
    // The trigger makes the database refuse to delete a quote, so the removal fails at its first
    // step with a genuine database error.
    ui.file.exec(QStringLiteral("CREATE TRIGGER keep_quotes BEFORE DELETE ON quotes "
                                "BEGIN SELECT RAISE(ABORT, 'quotes are kept'); END"));
    find(CustomerSearch::Company, QStringLiteral("ab"));
    choose(1);
    ui.messenger.answer(MsgAnswer::Yes);
    w<QPushButton>(QStringLiteral("cmdDelete"))->click();
    // The question comes first and the error second. Just the start of the error is compared,
    // because the rest depends on the database's wording.
    ASSERT_EQ(ui.messenger.shown.size(), 2);
    EXPECT_TRUE(ui.messenger.shown[1].text.startsWith("Quotes could not be removed:"));
    EXPECT_EQ(ui.messenger.shown[1].title, "UPDATE ERROR");
    EXPECT_TRUE(value("SELECT 1 FROM customers WHERE CustomerID = 1").isValid());
    // Nothing may be half done: the three quotes, the customer, both lines and the current choice
    // are all still there.
    EXPECT_EQ(value("SELECT COUNT(*) FROM quotes WHERE customerID = 1").toInt(), 3);
    EXPECT_EQ(listed(), (std::vector<int>{2, 1}));
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(grid()->rowCount(), 4);
}

// ---- new quotes -----------------------------------------------------------------

TEST_F(CustomersTest, ANewQuoteAndACopyLandAtTheTop)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    // The handler has to be waiting before the button is clicked, because the click doesn't return
    // until the editor has closed.
    saveInEditor(QStringLiteral("A1"));
    w<QPushButton>(QStringLiteral("cmdNewQuote"))->click();
    ASSERT_EQ(ui.dialogs.dialogsShown.size(), 2);  // the editor, then its quantity dialog
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u'|').toStdString();
    EXPECT_EQ(grid()->rowCount(), 5);
    // Quote 2000 is the number set in the fixture and carries today's date. It goes in above 1002,
    // which moves to row 2.
    EXPECT_EQ(row(1), (QStringList{"2000", "5/4/2026", "", "", ""}));
    EXPECT_EQ(row(2).at(0), "1002");
    EXPECT_EQ(value("SELECT customerID FROM quotes WHERE QuoteNum = 2000").toInt(), 1);
    EXPECT_EQ(value("SELECT Margin FROM quotes WHERE QuoteNum = 2000").toString(), "10");
    EXPECT_EQ(value("SELECT Taxable FROM quotes WHERE QuoteNum = 2000").toInt(), 1);
    // The new row is selected, so it can be copied at once.
    EXPECT_TRUE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());

    // Puts the selection back on 1001; otherwise the copy would be taken from the new quote, which
    // is now the selected row.
    click(rowOf("1001"));
    w<QCheckBox>(QStringLiteral("ckCopyNew"))->setChecked(true);
    saveInEditor();
    w<QPushButton>(QStringLiteral("cmdNewQuote"))->click();
    EXPECT_EQ(grid()->rowCount(), 6);
    // The copy takes the items but not the purchase order: 1001 has "PO-7" and the new row is
    // blank in that column. It also starts as not invoiced.
    EXPECT_EQ(row(1), (QStringList{"2001", "5/4/2026", "", "", ""}));
    EXPECT_EQ(value("SELECT Line0 FROM quotes WHERE QuoteNum = 2001").toString(), "A1|10.00|3");
    EXPECT_EQ(value("SELECT Invoiced FROM quotes WHERE QuoteNum = 2001").toInt(), 0);
    EXPECT_EQ(row(rowOf("1001")), (QStringList{"1001", "1/5/2024", "PO-7", "", ""}));
}

// The box stays ticked while it is hidden, so creating a quote must also check that a row is
// selected.
TEST_F(CustomersTest, ATickedCopyBoxIsIgnoredOnceNoRowIsSelected)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    w<QCheckBox>(QStringLiteral("ckCopyNew"))->setChecked(true);
    find(CustomerSearch::CustNumber, QStringLiteral("1"));  // chosen again: no row selected
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("ckCopyNew"))->isVisible());
    saveInEditor(QStringLiteral("A1"));
    w<QPushButton>(QStringLiteral("cmdNewQuote"))->click();
    EXPECT_EQ(value("SELECT ItemTop FROM quotes WHERE QuoteNum = 2000").toInt(), 0);
    // Quantity 1 comes from the quantity dialog. Had the items of 1001 been copied, the first line
    // would hold 3.
    EXPECT_EQ(value("SELECT Line0 FROM quotes WHERE QuoteNum = 2000").toString(), "A1|10.00|1");
}

TEST_F(CustomersTest, EditingAQuoteRewritesItsRow)
{
    find(CustomerSearch::CustNumber, QStringLiteral("1"));
    click(rowOf("1001"));
    ui.dialogs.onDialog([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtPO"))->setText(QStringLiteral("PO-8"));
        d.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return d.result();
    });
    // The popup call runs the editor from start to finish, so the row and the file can be checked
    // right after it.
    popup("Edit");
    EXPECT_EQ(row(3), (QStringList{"1001", "1/5/2024", "PO-8", "", ""}));
    EXPECT_EQ(value("SELECT PurchaseOrder FROM quotes WHERE QuoteNum = 1001").toString(), "PO-8");
}

// ---- the window ------------------------------------------------------------------

TEST_F(CustomersTest, CountsAsADataWindowWhileOpen)
{
    // An open data window counts as one user of the data, and closing it must give that place
    // back.
    EXPECT_EQ(ui.main.userCount, 1);
    window->close();
    EXPECT_EQ(ui.main.userCount, 0);
}

// Uses its own TestUi instead of the fixture, because the settings have to be in place before the
// window is built.
TEST(CustomersPreferences, TheSavedSearchModeIsSelectedAtLoad)
{
    TestUi ui;
    ui.state.userSettings.cSrch = 4;
    ui.state.userSettings.cSelect = 1;
    CustomersWindow window(*ui.ctx);
    window.show();
    EXPECT_TRUE(window.findChild<QRadioButton *>("opSrch_4")->isChecked());
    EXPECT_TRUE(window.findChild<QRadioButton *>("opSelectCust_1")->isChecked());
    // Mode 4 searches by account, so the account list is shown and the text box hidden. Clicking
    // mode 2 swaps them and stores the new mode at once.
    EXPECT_TRUE(window.findChild<QComboBox *>("cmbAcct")->isVisible());
    EXPECT_FALSE(window.findChild<QLineEdit *>("txtCust")->isVisible());
    window.findChild<QRadioButton *>("opSrch_2")->click();
    EXPECT_EQ(ui.state.userSettings.cSrch, 2);
    EXPECT_FALSE(window.findChild<QComboBox *>("cmbAcct")->isVisible());
    EXPECT_TRUE(window.findChild<QLineEdit *>("txtCust")->isVisible());
    window.close();
}

TEST_F(CustomersTest, CaptionsAndHints)
{
    EXPECT_EQ(window->windowTitle(), "Customers (Alt + \"H\" for Hints)");
    // Object names and their captions. In a Qt caption the letter after & is the keyboard
    // shortcut, so moving one changes how the control is reached.
    const std::pair<const char *, const char *> captions[] = {
        {"cmdNew", "Add &new customer"}, {"cmdFindCust", "&Find "}, {"cmdHint", "&Hints"},
        {"cmdNewQuote", "&Create new quote"}, {"cmdDelete", "De&lete"}, {"cmdEdit", "&Edit"},
        {"ckCopyNew", "Copy items from Selected quote/invoice to New quote"},
        {"opSrch_0", "Company"}, {"opSrch_1", "Last name"}, {"opSrch_2", "City"}, {"opSrch_3", "Cust#"},
        {"opSrch_4", "Account"}, {"opSrch_5", "Quote #"}, {"opSelectCust_0", "by company"},
        {"opSelectCust_1", "by name"}, {"lbCustCnt", ":0000"},
    };
    for (const auto &[name, caption] : captions) {
        QWidget *widget = w<QWidget>(QString::fromUtf8(name));
        ASSERT_NE(widget, nullptr);
        // Buttons, check boxes, radio buttons and labels all offer a "text" property, so one loop
        // can read them without knowing their types.
        const QString text = widget->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(caption)) << name;
    }
    EXPECT_EQ(w<QGroupBox>("FrmSelCust")->title(), "Specify customers");
    EXPECT_EQ(w<QGroupBox>("frmCustomer")->title(), "Select customer");
    EXPECT_EQ(w<QLineEdit>("txtCust")->maxLength(), 18);
    // The account list is sorted whatever its stored order.
    auto *accounts = w<QComboBox>("cmbAcct");
    // The fixture adds ACME and ZED; the third account is one it didn't add itself.
    ASSERT_EQ(accounts->count(), 3);
    EXPECT_EQ(accounts->itemText(0), "ACME");
    EXPECT_EQ(accounts->itemText(2), "ZED");

    w<QPushButton>("cmdHint")->click();
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].title, "Hints");
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Information);
    // Just the beginning and the end of the long text are compared, so the hints in between can
    // change without breaking this test.
    EXPECT_TRUE(ui.messenger.shown[0].text.startsWith(
        "In the SPECIFY CUSTOMERS section, specify what\nto search by, what to search for, then click FIND.\n\n"));
    EXPECT_TRUE(ui.messenger.shown[0].text.endsWith("PAID designates a paid invoice (needed to find\nunpaid invoices)."));
}

} // namespace
