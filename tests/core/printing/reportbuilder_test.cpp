/*
 * Checks the rows, headings, column widths and titles that ReportBuilder makes from known data,
 * and its outcome when there is nothing to show or a cell can't be read. A test adds rows through
 * m_add, then calls build(), which runs one report into m_content and keeps the result in
 * m_outcome; row() and column() read the cells back. Rows must be in the file before build(), as a
 * report shows what is stored at that moment. SetUp fixes clock and locale, so expected dates hold
 * on any day. The parameterised suite at the end spoils one stored cell per case and expects an
 * error in place of figures.
 */
#include "core/app/appstate.h"
#include "core/printing/reportbuilder.h"
#include "support/datatoolrun.h"
#include "support/recordingmessenger.h"
#include "support/reportfixture.h"
#include "support/testdatafile.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Takes amounts as text, so that a value such as 0.10 reaches Currency as decimal digits and not
// by way of a binary double.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

class ReportBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Expected dates are written as month/day/year, for example 3/20/26, so the tests must not
        // run under the locale of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Everything relative to today hangs on this date: daysAgo(30) is 18 February 2026 and
        // daysAgo(61) is 18 January 2026.
        m_state.clock.setFixed(QDateTime(QDate(2026, 3, 20), QTime(15, 30)));
        // The name the main window shows, whichever engine holds the data.
        m_state.dataFileName = QStringLiteral("tlydata.mdb");
        // The start of the period in the titles of the item reports, printed as 1/2/26. A test
        // that needs a file without such a date overwrites it with a null QDateTime.
        m_state.adminInfo.itemsResetDate = Clock::at(QDate(2026, 1, 2));
    }
    // The default locale belongs to the whole process, so it is put back for tests that run later
    // in the same program.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Returns true only when the outcome is ok, so both "no data" and a failure give false;
    // m_outcome tells the two apart. The option depends on the kind: a choice by quantity sold for
    // ItemSales, a number of days for UnpaidInvoices.
    bool build(int kind, int option = 0)
    {
        // The state holds the open data file just for the length of one report. It is let go again
        // below, so a test can add rows or run SQL between two builds without the state still
        // holding its connection.
        m_state.mainDb = m_file.open();
        m_outcome = ReportBuilder(m_state).build(kind, option, m_content);
        m_state.mainDb.reset();
        return m_outcome.ok();
    }
    // The index runs over everything below the headings: data rows first, then, where a report has
    // them, the row of dashes and the TOTAL row.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < m_content.colCount; ++c)
            cells << m_content.cell(r, c);
        return cells;
    }
    // Includes the cells of the dashes and the TOTAL row, so expected lists for reports with a
    // total must name those too.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < m_content.rowCount(); ++r)
            cells << m_content.cell(r, c);
        return cells;
    }
    // Counts back from the fixed clock, not from the real date. The default of nine in the morning
    // lies well inside the day; a test of a cut-off passes its own time to stand exactly on the
    // edge.
    QDateTime daysAgo(int days, QTime time = QTime(9, 0)) const
    {
        return Clock::at(m_state.clock.today().addDays(-days), time);
    }

    // Must stay above m_add, whose initializer uses it: members are built in the order they are
    // declared.
    TestDataFile m_file;
    ReportFixture m_add{m_file};
    AppState m_state;
    // Tests expect its list to stay empty even when a report fails, because the error is to come
    // back in the outcome and not as a message on the screen.
    RecordingMessenger m_messenger;
    ReportBuilder::Outcome m_outcome;
    // Used again by every build() of a test, which is how the tests see that a failed report
    // leaves no rows of an earlier one behind.
    ReportContent m_content;
};

// RETAIL adds 100.25 + 50.50 = 150.75 in sales and 20.10 + 10.05 = 30.15 in profit. GENERAL is not
// added here and has no sales, yet it gets a row of zeros. Quote 1004 is not invoiced, so its 999
// must not reach the WHOLESALE row or the total of 150.85.
TEST_F(ReportBuilderTest, SalesByAccountListsEveryAccountThenDashesAndABoldTotal)
{
    m_add.account(QStringLiteral("RETAIL"));
    m_add.account(QStringLiteral("WHOLESALE"));
    m_add.customer(1, QStringLiteral("Smith"), QStringLiteral("Acme"), QStringLiteral("RETAIL"));
    m_add.customer(2, QStringLiteral("Jones"), QStringLiteral("Bolt"), QStringLiteral("WHOLESALE"));
    m_add.quote(1001, 1, daysAgo(5), money("100.25"), money("20.10"), true);
    m_add.quote(1002, 1, daysAgo(4), money("50.50"), money("10.05"), true);
    m_add.quote(1003, 2, daysAgo(3), money("0.10"), money("0.20"), true);
    m_add.quote(1004, 2, daysAgo(2), money("999"), money("999"), false);  // a quote, not a sale

    ASSERT_TRUE(build(ReportBuilder::SalesByAccount)) << m_outcome.error.description.toStdString();
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Sales by Account[tlydata.mdb]  3/20/26"));
    EXPECT_EQ(m_content.colHead, (QStringList{"Account", "Total sales", "Total Profit"}));
    EXPECT_EQ(m_content.colChars, (QList<int>{22, 20, 16}));
    ASSERT_EQ(m_content.rowCount(), 5);
    EXPECT_EQ(row(0), (QStringList{"GENERAL", "0", "0"}));
    EXPECT_EQ(row(1), (QStringList{"RETAIL", "150.75", "30.15"}));
    // Sums here print without trailing zeros: 0.10 becomes 0.1, unlike the amounts of the category
    // reports, which keep two decimals.
    EXPECT_EQ(row(2), (QStringList{"WHOLESALE", "0.1", "0.2"}));
    // Each run of dashes is three characters shorter than its column: widths 22, 20 and 16 give
    // 19, 17 and 13.
    EXPECT_EQ(row(3), (QStringList{QString(19, u'-'), QString(17, u'-'), QString(13, u'-')}));
    EXPECT_EQ(row(4), (QStringList{"TOTAL", "150.85", "30.35"}));
    EXPECT_EQ(m_content.separatorRow, 3);
    EXPECT_TRUE(m_content.boldLastRow);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    EXPECT_FALSE(m_messenger.busy);
}

// Option 0 lists every item, 1 those with at least one sold and 2 those with none sold. The
// numbers after the price in m_add.item() are on hand, reorder level, on order and sold, so B2 has
// 5 sold and C3 has 2.
TEST_F(ReportBuilderTest, ItemSalesFiltersBySoldQuantitySmallestFirst)
{
    m_add.item(QStringLiteral("B2"), QStringLiteral("Parts"), money("1"), 0, 0, 0, 5);
    m_add.item(QStringLiteral("A1"), QStringLiteral("Parts"), money("1"), 0, 0, 0, 0);
    m_add.item(QStringLiteral("C3"), QStringLiteral("Tools"), money("1"), 0, 0, 0, 2);
    m_add.item(QStringLiteral("D4"), QStringLiteral("Tools"), money("1"), 0, 0, 0, 0);
    const struct {
        int option;
        QStringList items;
        QStringList sold;
    } cases[] = {
        {0, {"A1", "D4", "C3", "B2"}, {"0", "0", "2", "5"}},
        {1, {"C3", "B2"}, {"2", "5"}},
        {2, {"A1", "D4"}, {"0", "0"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(build(ReportBuilder::ItemSales, c.option)) << c.option;
        EXPECT_EQ(column(0), c.items) << c.option;
        EXPECT_EQ(column(2), c.sold) << c.option;
        EXPECT_FALSE(m_content.boldLastRow);
        // A report without a total has no row of dashes, which is marked by -1, as 0 would be a
        // real row.
        EXPECT_EQ(m_content.separatorRow, -1);
    }
    // m_content still holds the last case of the loop, option 2, in which A1 comes first.
    EXPECT_EQ(row(0), (QStringList{"A1", "Parts", "0"}));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Item sales [tlydata.mdb] from 1/2/26 to 3/20/26"));
    EXPECT_EQ(m_content.colChars, (QList<int>{24, 23, 16}));

    // A file whose counts were never reset.
    m_state.adminInfo.itemsResetDate = QDateTime();
    ASSERT_TRUE(build(ReportBuilder::ItemSales, 0));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Item sales [tlydata.mdb] since the file was made, to 3/20/26"));
    ASSERT_TRUE(build(ReportBuilder::CategoriesByQuantity, 0));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Item Category sales[tlydata.mdb] since the file was made, to 3/20/26"));
}

// The option is an age in days, and an invoice counts when it is dated before the start of the
// cut-off day. With 30 days that day is 18 February: quote 2002 from 17 February is listed, while
// 2006, dated at its first moment, is not. A quote must also be invoiced and unpaid.
TEST_F(ReportBuilderTest, UnpaidInvoicesListsInvoicedUnpaidQuotesOlderThanTheCutOff)
{
    m_add.quote(2001, 7, daysAgo(29), money("10"), money("1"), true);
    m_add.quote(2002, 8, daysAgo(31), money("10"), money("1"), true);
    m_add.quote(2003, 9, daysAgo(31), money("10"), money("1"), true, true);   // paid
    m_add.quote(2004, 9, daysAgo(45), money("10"), money("1"), false);        // not invoiced
    m_add.quote(2005, 6, daysAgo(61), money("10"), money("1"), true);
    // Exactly thirty days ago, before midnight of the cut-off day: not yet older.
    m_add.quote(2006, 5, daysAgo(30, QTime(0, 0)), money("10"), money("1"), true);

    ASSERT_TRUE(build(ReportBuilder::UnpaidInvoices, 30));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Unpaid Invoices [tlydata.mdb] 3/20/26"));
    EXPECT_EQ(m_content.colChars, (QList<int>{16, 16, 8}));
    ASSERT_EQ(m_content.rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{"6", "2005", "1/18/26"}));
    EXPECT_EQ(row(1), (QStringList{"8", "2002", "2/17/26"}));

    // Sixty days back is 19 January, which leaves just quote 2005 of 18 January. At ninety days
    // nothing is old enough, and an empty result is reported as NoData.
    ASSERT_TRUE(build(ReportBuilder::UnpaidInvoices, 60));
    EXPECT_EQ(column(1), (QStringList{"2005"}));
    EXPECT_FALSE(build(ReportBuilder::UnpaidInvoices, 90));
    EXPECT_EQ(m_outcome.result, ReportBuilder::Outcome::Result::NoData);
}

// Needed is the reorder level less the quantity on hand, so W200 needs 10 - 3 = 7. The 4 already
// on order are shown but not taken off. An item must be strictly below its level: W300, with 10 on
// hand and a level of 10, is left out.
TEST_F(ReportBuilderTest, LowStockShowsWhatIsNeededToReachTheReorderLevel)
{
    m_add.item(QStringLiteral("W200"), QStringLiteral("Parts"), money("2.5"), 3, 10, 4, 0);
    m_add.item(QStringLiteral("W100"), QStringLiteral("Parts"), money("2.5"), 0, 1, 0, 0);
    m_add.item(QStringLiteral("W300"), QStringLiteral("Parts"), money("2.5"), 10, 10, 6, 0);  // at the level
    m_add.item(QStringLiteral("W400"), QStringLiteral("Parts"), money("2.5"), 11, 10, 0, 0);
    ASSERT_TRUE(build(ReportBuilder::LowStock));
    EXPECT_EQ(m_content.colCount, 4);
    EXPECT_EQ(m_content.colHead, (QStringList{"Item #", "On hand", "Needed", "On order"}));
    EXPECT_EQ(m_content.colChars, (QList<int>{26, 12, 12, 12}));
    ASSERT_EQ(m_content.rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{"W100", "0", "1", "0"}));
    EXPECT_EQ(row(1), (QStringList{"W200", "3", "7", "4"}));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Items low on stock [tlydata.mdb] 3/20/26"));
}

// A5 was added after Z9 but is listed first, so the rows do not follow the order of entry. M1 has
// 9 on hand and none on order, and the stock alone does not bring it in.
TEST_F(ReportBuilderTest, OnOrderListsItemsWithAPositiveQuantityOnOrder)
{
    m_add.item(QStringLiteral("Z9"), QStringLiteral("Parts"), money("1"), 2, 0, 12, 0);
    m_add.item(QStringLiteral("A5"), QStringLiteral("Parts"), money("1"), 0, 0, 1, 0);
    m_add.item(QStringLiteral("M1"), QStringLiteral("Parts"), money("1"), 9, 0, 0, 0);
    ASSERT_TRUE(build(ReportBuilder::OnOrder));
    EXPECT_EQ(m_content.colHead, (QStringList{"Item #", "On order", "On hand"}));
    ASSERT_EQ(m_content.rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{"A5", "1", "0"}));
    EXPECT_EQ(row(1), (QStringList{"Z9", "12", "2"}));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Items on order [tlydata.mdb] 3/20/26"));
}

// The first cell is "#", the customer number, two blanks and the last name. A customer without a
// last name keeps the two blanks, giving "#7  ".
TEST_F(ReportBuilderTest, SalesByCustomerJoinsTheNumberAndTheLastName)
{
    m_add.customer(12, QStringLiteral("Adams"), QStringLiteral("Acme"), QStringLiteral("GENERAL"));
    m_add.customer(7, QString(), QStringLiteral("Nameless Ltd"), QStringLiteral("GENERAL"));
    m_add.quote(1, 12, daysAgo(3), money("10.5"), money("1"), true);
    m_add.quote(2, 12, daysAgo(3), money("4.5"), money("1"), true);
    m_add.quote(3, 7, daysAgo(3), money("3"), money("1"), true);
    ASSERT_TRUE(build(ReportBuilder::SalesByCustomer));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Sales by Customer[tlydata.mdb]  3/20/26"));
    EXPECT_EQ(m_content.colChars, (QList<int>{22, 35, 10}));
    ASSERT_EQ(m_content.rowCount(), 2);
    const QStringList first = column(0);
    EXPECT_TRUE(first.contains(QStringLiteral("#12  Adams")));
    EXPECT_TRUE(first.contains(QStringLiteral("#7  ")));
    // The row is looked up by its text, so this test does not depend on the order in which the
    // customers are listed.
    const int adams = int(first.indexOf(QStringLiteral("#12  Adams")));
    // The two quotes of customer 12 add up to 10.5 + 4.5 = 15, printed without decimals.
    EXPECT_EQ(row(adams), (QStringList{"#12  Adams", "Acme", "15"}));
    EXPECT_FALSE(m_content.boldLastRow);
}

// Parts sells 30 + 1 = 31 pieces for 10.05 + 1 = 11.05, and Tools 2 pieces for 50.00. By quantity
// Parts therefore leads, by cost Tools does, and the figures and the total stay the same.
TEST_F(ReportBuilderTest, CategorySalesByQuantityAndByCostDifferOnlyInOrder)
{
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts"), money("0.335"), 0, 0, 0, 30);   // 10.05
    m_add.item(QStringLiteral("P2"), QStringLiteral("Parts"), money("1"), 0, 0, 0, 1);        // 1
    m_add.item(QStringLiteral("T1"), QStringLiteral("Tools"), money("25"), 0, 0, 0, 2);       // 50
    ASSERT_TRUE(build(ReportBuilder::CategoriesByQuantity));
    EXPECT_EQ(m_content.repTitle, QStringLiteral("Item Category sales[tlydata.mdb] from 1/2/26 to 3/20/26"));
    EXPECT_EQ(m_content.colChars, (QList<int>{27, 16, 16}));
    ASSERT_EQ(m_content.rowCount(), 4);
    EXPECT_EQ(row(0), (QStringList{"Parts", "31", "11.05"}));
    EXPECT_EQ(row(1), (QStringList{"Tools", "2", "50.00"}));
    EXPECT_EQ(row(2), (QStringList{QString(24, u'-'), QString(13, u'-'), QString(13, u'-')}));
    EXPECT_EQ(row(3), (QStringList{"TOTAL", "33", "61.05"}));
    EXPECT_TRUE(m_content.boldLastRow);

    ASSERT_TRUE(build(ReportBuilder::CategoriesByCost));
    // The dashes and the TOTAL row stay at the end whatever the order of the categories.
    EXPECT_EQ(column(0), (QStringList{"Tools", "Parts", QString(24, u'-'), "TOTAL"}));
    EXPECT_EQ(row(3), (QStringList{"TOTAL", "33", "61.05"}));
    EXPECT_TRUE(m_content.boldLastRow);
}

// A second process writes to the same data file while this one reads. Both sides are checked: no
// report may fail during the writing, and the writer must end with exit code 0.
TEST_F(ReportBuilderTest, ReportsReadWhileAnotherCopyWritesAndNeverHoldItUp)
{
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), m_file.path(), QStringLiteral("--customers"), QStringLiteral("40"),
                                QStringLiteral("--items"), QStringLiteral("30"), QStringLiteral("--quotes"),
                                QStringLiteral("50")}),
              0);
    // Another copy adds quotes, fifty to a transaction, while the reports are read again and again.
    DataToolRun writer({QStringLiteral("demo"), m_file.path(), QStringLiteral("--quotes"), QStringLiteral("400"),
                        QStringLiteral("--seed"), QStringLiteral("3")});
    // The connection is opened once and kept for all the reads, so build(), which opens and
    // releases it each time, is not used here.
    m_state.mainDb = m_file.open();
    int builds = 0;
    // A wait of 0 just asks whether the writer has ended. The limit of 2000 reports stops the loop
    // even if the writer never does.
    while (!writer.waitForFinished(0) && builds < 2000) {
        for (int kind : {int(ReportBuilder::SalesByAccount), int(ReportBuilder::SalesByCustomer)}) {
            const ReportBuilder::Outcome built = ReportBuilder(m_state).build(kind, 0, m_content);
            ASSERT_TRUE(built.ok()) << built.error.description.toStdString();
            ++builds;
            // The TOTAL row adds up the rows read in the same statement.
            if (kind == ReportBuilder::SalesByAccount) {
                Currency sum;
                // Stopping at separatorRow keeps the dashes and the TOTAL row itself out of the
                // sum. A total fetched by a later query could already include quotes committed in
                // between, and would then differ from the rows above it.
                for (int r = 0; r < m_content.separatorRow; ++r)
                    sum += Currency::parse(m_content.cell(r, 1));
                EXPECT_EQ(sum.toPlainText(), m_content.cell(m_content.rowCount() - 1, 1));
            }
        }
    }
    // The reading side lets go of the data before the writer is waited for, so it cannot hold up
    // the rest of the writing.
    m_state.mainDb.reset();
    EXPECT_EQ(writer.finish(), 0) << writer.err().toStdString();
    // Had the writer ended before the first report, the loop would have checked nothing; this
    // makes such a run fail.
    EXPECT_GT(builds, 0);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

// Having no rows is a result of its own, not an error: build() gives false, but the error in the
// outcome stays clear and no rows are left.
TEST_F(ReportBuilderTest, AnEmptyItemsTableHasNoDataForTheItemReports)
{
    for (int kind : {ReportBuilder::ItemSales, ReportBuilder::LowStock, ReportBuilder::OnOrder}) {
        EXPECT_FALSE(build(kind)) << kind;
        EXPECT_EQ(m_outcome.result, ReportBuilder::Outcome::Result::NoData) << kind;
        EXPECT_TRUE(m_outcome.error.ok()) << kind;
        EXPECT_TRUE(m_messenger.shown.isEmpty());
        EXPECT_EQ(m_content.rowCount(), 0);
    }
}

TEST_F(ReportBuilderTest, AStoredValueThatIsNoNumberStopsTheReportWithItsMessage)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts"), money("1"), 0, 0, 0, 3);
    // Text in a number column must stop the report. Reading it as 0 would print a figure that
    // looks right and is not.
    m_file.exec(QStringLiteral("UPDATE items SET NumSold = 'lots'"));
    EXPECT_FALSE(build(ReportBuilder::ItemSales));
    EXPECT_EQ(m_outcome.result, ReportBuilder::Outcome::Result::Failed);
    EXPECT_EQ(m_outcome.error.description, QStringLiteral("Type mismatch"));
    EXPECT_EQ(m_content.rowCount(), 0);

    // Sums past the range of the quantity total.
    m_file.exec(QStringLiteral("UPDATE items SET NumSold = 2147483647"));
    // The UPDATE ran before these two were added, so P1 alone holds 2147483647, the largest signed
    // 32-bit number. The single piece of P2 takes the sum for Parts to 2147483648. Both new items
    // cost 0 and add nothing to the amounts.
    m_add.item(QStringLiteral("P2"), QStringLiteral("Parts"), money("0"), 0, 0, 0, 1);
    m_add.item(QStringLiteral("T2"), QStringLiteral("Tools"), money("0"), 0, 0, 0, 1);
    EXPECT_FALSE(build(ReportBuilder::CategoriesByQuantity));
    EXPECT_EQ(m_outcome.error.description, QStringLiteral("Overflow"));
}

// Parts and Tools each come to 2 x 0.0025 = 0.005, shown as 0.01. Wire comes to 1.0049 + 0.0002 =
// 1.0051, shown as 1.01. The printed rows add up to 1.03, while the unrounded sum of 1.0151 would
// show 1.02. Rounding is done per category, not per item, or Wire would show 1.00.
TEST_F(ReportBuilderTest, TheCategoryTotalIsTheSumOfTheAmountsAsPrinted)
{
    // Half a cent in each category: each row shows a whole cent, and so must their sum.
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts"), money("0.0025"), 0, 0, 0, 2);
    m_add.item(QStringLiteral("T1"), QStringLiteral("Tools"), money("0.0025"), 0, 0, 0, 2);
    m_add.item(QStringLiteral("W1"), QStringLiteral("Wire"), money("1.0049"), 0, 0, 0, 1);
    m_add.item(QStringLiteral("W2"), QStringLiteral("Wire"), money("0.0002"), 0, 0, 0, 1);
    for (int kind : {int(ReportBuilder::CategoriesByQuantity), int(ReportBuilder::CategoriesByCost)}) {
        ASSERT_TRUE(build(kind)) << m_outcome.error.description.toStdString();
        ASSERT_EQ(m_content.rowCount(), 5) << kind;
        Currency printed;
        for (int r = 0; r < m_content.separatorRow; ++r)
            printed += Currency::parse(m_content.cell(r, 2));
        EXPECT_EQ(m_content.cell(4, 2), printed.format()) << kind;
        EXPECT_EQ(m_content.cell(4, 2), QStringLiteral("1.03")) << kind;
    }
    // These are the cells of the second pass, by cost, so Wire with the highest amount leads.
    EXPECT_EQ(column(2), (QStringList{"1.01", "0.01", "0.01", QString(13, u'-'), "1.03"}));
}

/// A money or count cell a report sums or picks its rows by, holding what the
/// program never writes there.
struct TextCellCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    int kind;
    int option;
    // Run between two builds of the same report. It must change a row that the test adds, or the
    // second build would succeed like the first.
    const char *sql;
};

// Most cases put text in a number cell, but a blob and, for a quote's total, the fraction 2.5 are
// refused as well. Cells that decide whether a row is listed matter most: in
// NoneSoldLeavesNoTextOut, P1 has 0 sold and belongs in the list, so skipping it once the cell
// holds text would hide the damage. OnOrderOnHand covers a cell that is merely shown beside the
// quantity on order.
const TextCellCase textCellCases[] = {
    {"SalesByAccountTotal", ReportBuilder::SalesByAccount, 0, "UPDATE quotes SET total = 'abc' WHERE QuoteNum = 1002"},
    {"SalesByAccountProfit", ReportBuilder::SalesByAccount, 0, "UPDATE quotes SET Profit = 'abc' WHERE QuoteNum = 1001"},
    {"SalesByAccountFraction", ReportBuilder::SalesByAccount, 0, "UPDATE quotes SET total = 2.5 WHERE QuoteNum = 1001"},
    {"SalesByCustomerTotal", ReportBuilder::SalesByCustomer, 0, "UPDATE quotes SET total = 'abc' WHERE QuoteNum = 1002"},
    {"CategoriesByQuantityCost", ReportBuilder::CategoriesByQuantity, 0, "UPDATE items SET Cost = 'abc' WHERE ItemNum = 'P2'"},
    {"CategoriesByQuantitySold", ReportBuilder::CategoriesByQuantity, 0, "UPDATE items SET NumSold = 'abc' WHERE ItemNum = 'P2'"},
    {"CategoriesByCostCost", ReportBuilder::CategoriesByCost, 0, "UPDATE items SET Cost = 'abc' WHERE ItemNum = 'T1'"},
    {"CategoriesByCostBlob", ReportBuilder::CategoriesByCost, 0, "UPDATE items SET Cost = x'01' WHERE ItemNum = 'T1'"},
    {"NoneSoldLeavesNoTextOut", ReportBuilder::ItemSales, 2, "UPDATE items SET NumSold = 'abc' WHERE ItemNum = 'P1'"},
    {"OneOrMoreSold", ReportBuilder::ItemSales, 1, "UPDATE items SET NumSold = 'abc' WHERE ItemNum = 'T1'"},
    {"LowStockOnHand", ReportBuilder::LowStock, 0, "UPDATE items SET NumOnHand = 'abc' WHERE ItemNum = 'T1'"},
    {"LowStockReorderLevel", ReportBuilder::LowStock, 0, "UPDATE items SET ReorderAt = 'abc' WHERE ItemNum = 'T1'"},
    {"OnOrderOnHand", ReportBuilder::OnOrder, 0, "UPDATE items SET NumOnHand = 'abc' WHERE ItemNum = 'T1'"},
    {"OnOrderQuantity", ReportBuilder::OnOrder, 0, "UPDATE items SET OnOrder = 'abc' WHERE ItemNum = 'P2'"},
};

// Takes the data file, the state and build() from ReportBuilderTest, and GetParam() from the
// second base.
class ReportTextCells : public ReportBuilderTest, public ::testing::WithParamInterface<TextCellCase> {};

TEST_P(ReportTextCells, GiveTheErrorInsteadOfAWrongFigure)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    m_add.customer(1, QStringLiteral("Smith"), QStringLiteral("Acme"), QStringLiteral("GENERAL"));
    m_add.quote(1001, 1, daysAgo(5), money("100.25"), money("20.10"), true);
    m_add.quote(1002, 1, daysAgo(4), money("50.50"), money("10.05"), true);
    // The three items give every item report in the table something to list: P1 has none sold, P2
    // and T1 have some, P1 and T1 are below their reorder level, and all three are on order.
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts"), money("1.25"), 2, 5, 3, 0);
    m_add.item(QStringLiteral("P2"), QStringLiteral("Parts"), money("2"), 9, 1, 1, 4);
    m_add.item(QStringLiteral("T1"), QStringLiteral("Tools"), money("25"), 1, 3, 2, 2);
    const TextCellCase &c = GetParam();
    // The report must first succeed on sound data, so that the failure below can come from nothing
    // but the one changed cell.
    ASSERT_TRUE(build(c.kind, c.option)) << m_outcome.error.description.toStdString();

    m_file.exec(QString::fromLatin1(c.sql));
    EXPECT_FALSE(build(c.kind, c.option));
    EXPECT_EQ(m_outcome.result, ReportBuilder::Outcome::Result::Failed);
    EXPECT_EQ(m_outcome.error.description, QStringLiteral("Type mismatch"));
    // The first build filled m_content, so a count of 0 shows that the failed one cleared it.
    EXPECT_EQ(m_content.rowCount(), 0);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportTextCells, ::testing::ValuesIn(textCellCases),
                         [](const ::testing::TestParamInfo<TextCellCase> &i) { return std::string(i.param.name); });

} // namespace
