/*
 * Runs the administrative operations on accounts, categories, old quotes, stock and settings
 * against a real data file and reads the tables back with plain SQL. The fixture opens the file
 * and loads the shared lists before each test. Failures are staged by refusing the writes of one
 * table, after which file and memory must be as before. Changes made by another copy of the
 * program are played by SQL executed directly, between planting the rows and calling the
 * operation.
 */
#include "core/admin/accountmaintenance.h"
#include "core/admin/adminsettings.h"
#include "core/admin/categorymaintenance.h"
#include "core/admin/quotepurge.h"
#include "core/admin/statusfigures.h"
#include "core/admin/stockmaintenance.h"
#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "support/customerfixture.h"
#include "support/refusedwrite.h"
#include "support/testdatafile.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

// The administration window's writes, on a real data file.
namespace {

class AdminFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state.mainDb = m_file.open(Database::Mode::Exclusive);
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a database.
        ASSERT_TRUE(m_state.mainDb);
        ASSERT_EQ(SharedLists::load(db(), m_state).kind, SharedLists::Outcome::Loaded);
    }
    Database &db() { return m_state.db(); }
    // Gives the first column of each row as text, in the order of the query, so a whole table can
    // be compared with one list.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        SelectedRows q;
        // Database calls return an error that tests true when something went wrong, so
        // EXPECT_FALSE and ASSERT_FALSE around them mean success.
        EXPECT_FALSE(db().select(q, sql, values)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // For a query without rows value(0) gives an empty string instead of reading past the end of
    // the list.
    QString value(const QString &sql) { return column(sql).value(0); }
    /// The engine refuses every write of `table`, as a full disk would.
    void refuseWrites(const QString &table, const char *when = "UPDATE")
    {
        // The old refusal has to go first: the assignment alone would construct the new one while
        // the old one still stood.
        m_refused.reset();
        m_refused = std::make_unique<RefusedWrite>(db(), table, QLatin1String(when), QStringLiteral("disk is full"));
    }
    /// Writes go through again.
    void liftRefusal() { m_refused.reset(); }

    // The order of these members matters. They are destroyed in reverse, so the refusal goes while
    // m_state still holds the database it was made for, and the file goes last.
    TestDataFile m_file;
    AppState m_state;
    std::unique_ptr<RefusedWrite> m_refused;
};

TEST_F(AdminFile, AccountReplacementMovesTheCustomersOrChangesNothing)
{
    for (const char *name : {"ACME", "BETA", "ZED"})
        CustomerFixture::addAccount(db(), QString::fromLatin1(name));
    CustomerFixture::addCustomer(db(), {1, "Ann", "Abbot", "", "", "ACME"});
    CustomerFixture::addCustomer(db(), {2, "Bob", "Baker", "", "", "ACME"});
    CustomerFixture::addCustomer(db(), {3, "Cy", "Cable", "", "", "ZED"});
    EXPECT_EQ(AccountMaintenance::normalized(QStringLiteral("  tools ")), QStringLiteral("TOOLS"));

    struct Case {
        const char *name;
        const char *oldName;
        const char *newName;
        bool refuse;
        // Where the replacement stopped: -1 when it was completed, 1 when the customers could not
        // be moved, 3 when the old name is not stored. The end of the test adds 4, for a new name
        // that is not stored.
        int step;
        // Names in rowid order; GENERAL comes first although the test never adds it.
        QStringList accounts;
        QStringList customers;  ///< AcctName of customers 1, 2, 3
    } cases[] = {
        {"not in the file", "NONE", "BETA", false, 3, {"GENERAL", "ACME", "BETA", "ZED"}, {"ACME", "ACME", "ZED"}},
        {"customers cannot move", "ACME", "BETA", true, 1, {"GENERAL", "ACME", "BETA", "ZED"}, {"ACME", "ACME", "ZED"}},
        {"moved", "ACME", "BETA", false, -1, {"GENERAL", "BETA", "ZED"}, {"BETA", "BETA", "ZED"}},
    };
    // The rows are not rebuilt between cases, so the case that succeeds must stay last: it removes
    // ACME and moves customers 1 and 2 to BETA.
    for (const Case &c : cases) {
        if (c.refuse)
            refuseWrites(QStringLiteral("customers"));
        const AccountMaintenance::ReplaceFailure f
            = AccountMaintenance::replace(db(), QString::fromLatin1(c.oldName), QString::fromLatin1(c.newName));
        if (c.refuse) {
            liftRefusal();
        }
        EXPECT_EQ(f.step, c.step) << c.name;
        // Success and failure alike must leave no transaction open, or the next operation would
        // start inside it.
        EXPECT_FALSE(db().inTransaction()) << c.name;
        EXPECT_EQ(column(QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid")), c.accounts) << c.name;
        EXPECT_EQ(column(QStringLiteral("SELECT AcctName FROM customers ORDER BY CustomerID")), c.customers) << c.name;
    }
    // An account another copy added meanwhile is not added twice.
    ASSERT_FALSE(db().execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('NEWCO')")));
    const AccountMaintenance::AddOutcome added = AccountMaintenance::add(db(), QStringLiteral("NEWCO"));
    EXPECT_FALSE(added.error);
    EXPECT_TRUE(added.exists);
    // The outcome carries the names as the file has them now, NEWCO included, so a caller's
    // outdated list can be replaced.
    EXPECT_EQ(added.stored, (QStringList{"GENERAL", "BETA", "ZED", "NEWCO"}));
    // A replacement by a name another copy replaced meanwhile moves no customer.
    ASSERT_FALSE(db().execute(QStringLiteral("DELETE FROM AccountNames WHERE Name = 'ZED'")));
    const AccountMaintenance::ReplaceFailure f = AccountMaintenance::replace(db(), QStringLiteral("BETA"), QStringLiteral("ZED"));
    EXPECT_EQ(f.step, 4);
    EXPECT_EQ(f.stored, (QStringList{"GENERAL", "BETA", "NEWCO"}));
    // Customer 3 still has ZED although that name is gone from the list, because the statement
    // above deleted only the AccountNames row.
    EXPECT_EQ(column(QStringLiteral("SELECT AcctName FROM customers ORDER BY CustomerID")), (QStringList{"BETA", "BETA", "ZED"}));
}

TEST_F(AdminFile, CategoryChangesMoveOrRemoveTheirItemsInOneTransaction)
{
    CustomerFixture::addCategory(db(), QStringLiteral("Parts"));
    CustomerFixture::addCategory(db(), QStringLiteral("Tools"));
    CustomerFixture::addItem(db(), QStringLiteral("P1"), QStringLiteral("Parts"), QStringLiteral("1.00"), 1);
    CustomerFixture::addItem(db(), QStringLiteral("T1"), QStringLiteral("Tools"), QStringLiteral("1.00"), 1);
    // Service is not added by this test; the fixture's additions have to come out before it in
    // rowid order.
    const QStringList list{QStringLiteral("Parts"), QStringLiteral("Tools"), QStringLiteral("Service")};
    ASSERT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), list);

    // A failure of any part leaves list and items as they were.
    refuseWrites(QStringLiteral("categories"));
    // Only updates of categories are refused, so the items could still be written. An item left
    // under Gear by a half-done rename would show in the check of the items below.
    EXPECT_TRUE(CategoryMaintenance::rename(db(), QStringLiteral("Parts"), QStringLiteral("Gear")).error);
    liftRefusal();
    // The removal is asked to take the items along, yet only the delete in categories is refused.
    // P1 must therefore still exist afterwards.
    refuseWrites(QStringLiteral("categories"), "DELETE");
    const CategoryMaintenance::Outcome failed = CategoryMaintenance::remove(db(), QStringLiteral("Parts"), true);
    EXPECT_EQ(failed.error.description, QStringLiteral("disk is full"));
    // After an error the list is empty, so it must not be shown as the categories of the file.
    EXPECT_TRUE(failed.stored.isEmpty());
    liftRefusal();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), list);
    EXPECT_EQ(column(QStringLiteral("SELECT Category FROM items ORDER BY ItemNum")), (QStringList{"Parts", "Tools"}));

    CategoryMaintenance::Outcome out = CategoryMaintenance::rename(db(), QStringLiteral("Parts"), QStringLiteral("Gear"));
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.stored, (QStringList{"Gear", "Tools", "Service"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Category FROM items ORDER BY ItemNum")), (QStringList{"Gear", "Tools"}));
    bool found = false;
    // The return value is the error and the answer arrives through the pointer, which is why both
    // are checked.
    ASSERT_FALSE(CategoryMaintenance::hasItems(db(), QStringLiteral("Gear"), &found));
    EXPECT_TRUE(found);
    // The last argument allows the items to be deleted with their category; P1 goes, while T1
    // under Tools stays.
    out = CategoryMaintenance::remove(db(), QStringLiteral("Gear"), true);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.stored, (QStringList{"Tools", "Service"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), out.stored);
    EXPECT_EQ(column(QStringLiteral("SELECT ItemNum FROM items")), QStringList{QStringLiteral("T1")});
}

TEST_F(AdminFile, EveryCategoryChangeDecidesFromTheStoredRowsAndWritesOnlyItsOwnCategory)
{
    using Refusal = CategoryMaintenance::Refusal;
    struct Case {
        const char *name;
        QStringList meanwhile;  ///< what another copy stored after the list was shown
        std::function<CategoryMaintenance::Outcome(Database &)> change;
        Refusal refused;
        QStringList stored;     ///< the categories afterwards, in order
        // P1/Parts remains even where the planted SQL renames or deletes Parts, because those
        // statements change categories without touching items.
        QStringList items;      ///< ItemNum/Category of every item afterwards
    };
    // Returns the change instead of making it, so the loop can first execute the other copy's
    // statements. The captured pointers refer to string literals and stay valid.
    const auto add = [](const char *name, const char *before) {
        return [=](Database &db) { return CategoryMaintenance::add(db, QString::fromLatin1(name), QString::fromLatin1(before)); };
    };
    // Another copy's new category goes before "Service", as every copy adds one.
    const auto added = [](const char *name) {
        // Service is deleted and inserted again so that its row follows the new one: Parts,
        // Service becomes Parts, Toys, Service.
        return QStringList{QStringLiteral("DELETE FROM categories WHERE Name = 'Service'"),
                           QStringLiteral("INSERT INTO categories (Name) VALUES ('%1')").arg(QLatin1String(name)),
                           QStringLiteral("INSERT INTO categories (Name) VALUES ('Service')")};
    };
    // The expected lists show both sides surviving. With Parts, Toys, Service stored, adding "
    // Games " before Toys gives Parts, Games, Toys, Service, with the blanks trimmed off.
    const Case cases[] = {
        {"added beside another copy's addition", added("Toys"), add("Games", "Service"), Refusal::None,
         {"Parts", "Toys", "Games", "Service"}, {"P1/Parts"}},
        {"inserted in the middle keeps the rows before it", added("Toys"), add(" Games ", "Toys"), Refusal::None,
         {"Parts", "Games", "Toys", "Service"}, {"P1/Parts"}},
        {"inserted first", {}, add("Games", "Parts"), Refusal::None, {"Games", "Parts", "Service"}, {"P1/Parts"}},
        {"the same name added by another copy", added("Games"), add("Games", "Parts"), Refusal::Exists,
         {"Parts", "Games", "Service"}, {"P1/Parts"}},
        {"the insertion point deleted by another copy", {QStringLiteral("DELETE FROM categories WHERE Name = 'Parts'")},
         add("Games", "Parts"), Refusal::NotFound, {"Service"}, {"P1/Parts"}},
        {"renaming what another copy renamed", {QStringLiteral("UPDATE categories SET Name = 'Bits' WHERE Name = 'Parts'")},
         [](Database &db) { return CategoryMaintenance::rename(db, QStringLiteral("Parts"), QStringLiteral("Gear")); },
         Refusal::NotFound, {"Bits", "Service"}, {"P1/Parts"}},
        {"renaming to a name another copy added", added("Gear"),
         [](Database &db) { return CategoryMaintenance::rename(db, QStringLiteral("Parts"), QStringLiteral("Gear")); },
         Refusal::Exists, {"Parts", "Gear", "Service"}, {"P1/Parts"}},
        {"renamed in its place beside another copy's addition", added("Toys"),
         [](Database &db) { return CategoryMaintenance::rename(db, QStringLiteral("Parts"), QStringLiteral("Gear")); },
         Refusal::None, {"Gear", "Toys", "Service"}, {"P1/Gear"}},
        {"deleting without items when another copy filed one under it",
         {QStringLiteral("INSERT INTO items (ItemNum, Category) VALUES ('N1', 'Parts')")},
         [](Database &db) { return CategoryMaintenance::remove(db, QStringLiteral("Parts"), false); }, Refusal::HasItems,
         {"Parts", "Service"}, {"N1/Parts", "P1/Parts"}},
        {"deleting one row leaves another copy's", added("Toys"),
         [](Database &db) { return CategoryMaintenance::remove(db, QStringLiteral("Parts"), true); }, Refusal::None,
         {"Toys", "Service"}, {}},
        {"Service stays", {},
         [](Database &db) { return CategoryMaintenance::remove(db, QStringLiteral("Service"), true); }, Refusal::Service,
         {"Parts", "Service"}, {"P1/Parts"}},
    };
    for (const Case &c : cases) {
        // Both tables are emptied for each case, so the cases do not depend on their order.
        ASSERT_FALSE(db().execute(QStringLiteral("DELETE FROM categories")));
        ASSERT_FALSE(db().execute(QStringLiteral("DELETE FROM items")));
        // Service was deleted just above as well, but the expected lists contain it: the fixture
        // call stores it again behind Parts.
        CustomerFixture::addCategory(db(), QStringLiteral("Parts"));
        CustomerFixture::addItem(db(), QStringLiteral("P1"), QStringLiteral("Parts"), QStringLiteral("1.00"), 1);
        for (const QString &sql : c.meanwhile)
            ASSERT_FALSE(db().execute(sql)) << c.name;
        const CategoryMaintenance::Outcome out = c.change(db());
        // A refusal is not an error. The error stays clear, the reason is in refused, and stored
        // still gives the present categories.
        EXPECT_FALSE(out.error) << c.name << ": " << out.error.description.toStdString();
        EXPECT_EQ(out.refused, c.refused) << c.name;
        EXPECT_EQ(out.stored, c.stored) << c.name;
        EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), c.stored) << c.name;
        EXPECT_EQ(column(QStringLiteral("SELECT ItemNum || '/' || Category FROM items ORDER BY ItemNum")), c.items) << c.name;
        EXPECT_FALSE(db().inTransaction()) << c.name;
    }
}

TEST_F(AdminFile, PurgeDeletesOnlyQuotesOfTheOptionDatedBeforeTheFirstOfTheMonth)
{
    CustomerFixture::addCustomer(db(), {1, "Ann", "Abbot"});
    // Each status just before and at the cut-off of 1 March 2025.
    const QDateTime before(QDate(2025, 2, 28), QTime(23, 59, 59));
    // Midnight on the cut-off day is the earliest moment that must be kept; one second earlier is
    // already old enough to delete.
    const QDateTime at(QDate(2025, 3, 1), QTime(0, 0, 0));
    const struct {
        bool invoiced;
        bool paid;
    } statuses[] = {{false, false}, {true, false}, {true, true}};
    // The numbers run from 1 to 6: 1 and 2 are not invoiced, 3 and 4 are unpaid invoices, 5 and 6
    // are paid. Odd numbers are dated before the cut-off and even ones at it.
    int number = 1;
    for (const auto &s : statuses) {
        for (const QDateTime &d : {before, at})
            CustomerFixture::addQuote(db(), {number++, 1, d, "", s.invoiced, s.paid, {}});
    }
    const struct {
        QuotePurge::Option option;
        // Invoiced covers unpaid invoices only: quote 5 is old enough and invoiced, but being paid
        // it goes only with PaidInvoices or All.
        QStringList deleted;
    } cases[] = {
        {QuotePurge::NotInvoiced, {"1"}},
        {QuotePurge::Invoiced, {"3"}},
        {QuotePurge::PaidInvoices, {"5"}},
        {QuotePurge::All, {"1", "3", "5"}},
    };
    for (const auto &c : cases) {
        // Each case runs in a transaction that is rolled back at its end, so every option finds
        // all six quotes.
        ASSERT_FALSE(db().begin());
        const QStringList all = column(QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY QuoteNum"));
        int deleted = -1;
        ASSERT_FALSE(QuotePurge::run(db(), c.option, QDate(2025, 3, 1), &deleted));
        QStringList left = all;
        for (const QString &n : c.deleted)
            left.removeAll(n);
        EXPECT_EQ(deleted, c.deleted.size()) << c.option;
        EXPECT_EQ(column(QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY QuoteNum")), left) << c.option;
        EXPECT_FALSE(db().rollback());
    }
    // Starting at -1 shows that the purge sets the count itself, even when it is zero.
    int deleted = -1;
    // The quotes are all from 2025, so a cut-off in January 2024 matches none, and that counts as
    // success.
    ASSERT_FALSE(QuotePurge::run(db(), QuotePurge::All, QDate(2024, 1, 1), &deleted));
    EXPECT_EQ(deleted, 0);
}

TEST_F(AdminFile, BulkStockStatementsPassOverServiceItems)
{
    CustomerFixture::addCategory(db(), QStringLiteral("Parts"));
    CustomerFixture::addItem(db(), QStringLiteral("P1"), QStringLiteral("Parts"), QStringLiteral("1.00"), 3);
    CustomerFixture::addItem(db(), QStringLiteral("S1"), QStringLiteral("Service"), QStringLiteral("1.00"), 0);
    // P1 now has 3 on hand and 4 on order, S1 has 0 and 5. The figure on the service item is there
    // to show whether a statement wrongly reaches it.
    ASSERT_FALSE(db().execute(QStringLiteral("UPDATE items SET OnOrder = CASE ItemNum WHEN 'P1' THEN 4 ELSE 5 END")));
    // P1 becomes 3 + 4 = 7 on hand and keeps its 4 on order: adding does not clear.
    ASSERT_FALSE(StockMaintenance::addOnOrderToOnHand(db()));
    EXPECT_EQ(column(QStringLiteral("SELECT NumOnHand || '/' || OnOrder FROM items ORDER BY ItemNum")),
              (QStringList{"7/4", "0/5"}));
    // Clearing is a step of its own and has to follow the addition, which reads the figures on
    // order.
    ASSERT_FALSE(StockMaintenance::clearOnOrder(db()));
    EXPECT_EQ(column(QStringLiteral("SELECT NumOnHand || '/' || OnOrder FROM items ORDER BY ItemNum")),
              (QStringList{"7/0", "0/5"}));
    // A stored figure past the count's range changes no item.
    ASSERT_FALSE(db().execute(QStringLiteral("UPDATE items SET OnOrder = 2147483647 WHERE ItemNum = 'P1'")));
    // 7 + 2147483647 does not fit a signed 32-bit count; the call reports error number 6 and P1
    // keeps its 7.
    EXPECT_EQ(StockMaintenance::addOnOrderToOnHand(db()).number, 6);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'P1'")), QStringLiteral("7"));
}

TEST_F(AdminFile, TheSalesResetChangesTheCountsAndTheDateOrNeither)
{
    // The last argument is the number sold, 9, which the reset is to bring to 0.
    CustomerFixture::addItem(db(), QStringLiteral("S1"), QStringLiteral("Service"), QStringLiteral("1.00"), 0, 9);
    const QDateTime now(QDate(2026, 12, 22), QTime(14, 30, 5));
    // The counts are in items and the date is in Admin. Refusing only Admin leaves the counts
    // writable, so finding 9 afterwards shows that the two are stored together or not at all.
    refuseWrites(QStringLiteral("Admin"));
    EXPECT_TRUE(StockMaintenance::resetSales(m_state, now));
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items")), QStringLiteral("9"));
    EXPECT_FALSE(m_state.adminInfo.itemsResetDate.isValid());
    liftRefusal();
    ASSERT_FALSE(StockMaintenance::resetSales(m_state, now));
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT ItemsResetDate FROM Admin")), QStringLiteral("2026-12-22 14:30:05"));
    // The date in memory changes only with a successful reset; after the refused one it was still
    // invalid.
    EXPECT_EQ(m_state.adminInfo.itemsResetDate, now);
}

TEST_F(AdminFile, TaxTrackingAndNumbersFollowTheFileOnlyWhenStored)
{
    // ASSERT_TRUE returns without a value and so cannot stand in a lambda that returns a TaxRate;
    // EXPECT_TRUE reports the text that did not parse.
    const auto rate = [](const char *text) {
        TaxRate r;
        EXPECT_TRUE(TaxRate::parse(QString::fromLatin1(text), &r)) << text;
        return r;
    };
    ASSERT_FALSE(AdminSettings::setTaxRate(m_state, rate("7.375")));
    // The rate is kept as a whole number of thousandths of a percent: 7.375 becomes 7375.
    EXPECT_EQ(m_state.adminInfo.taxRate.thousandths(), 7375);
    // The whole percent beside it is the nearest one.
    EXPECT_EQ(value(QStringLiteral("SELECT TaxRate || '/' || tax FROM Admin")), QStringLiteral("7375/7"));
    ASSERT_FALSE(AdminSettings::setTracking(m_state, false));
    EXPECT_FALSE(m_state.adminInfo.invTracking);
    refuseWrites(QStringLiteral("Admin"));
    EXPECT_TRUE(AdminSettings::setTaxRate(m_state, rate("30")));
    EXPECT_TRUE(AdminSettings::setTracking(m_state, true));
    // Both refused writes must leave memory in step with the file, so the rate is still 7.375 and
    // tracking is still off.
    EXPECT_EQ(m_state.adminInfo.taxRate, rate("7.375"));
    EXPECT_FALSE(m_state.adminInfo.invTracking);
    liftRefusal();
    // The flag selects the number: true the quote number, false the customer number. 99999 is
    // stored and 100000 is turned down, so the customer number still reads 1 below.
    ASSERT_FALSE(AdminSettings::setNextNumber(db(), true, 99999));
    EXPECT_TRUE(AdminSettings::setNextNumber(db(), false, 100000));
    AdminSettings::Values v;
    ASSERT_FALSE(AdminSettings::read(db(), &v));
    EXPECT_EQ(v.quoteNumber, 99999);
    EXPECT_EQ(v.customerNumber, 1);
    EXPECT_EQ(v.taxRate, rate("7.375"));
    EXPECT_EQ(value(QStringLiteral("SELECT InvTracking FROM Admin")), QStringLiteral("0"));

    // A rate above the window's old limit of 25 % is read as stored.
    ASSERT_FALSE(db().execute(QStringLiteral("UPDATE Admin SET TaxRate = 30000")));
    // read() takes its values from the file, so it sees the 30000 written directly by SQL, which
    // is 30 %.
    ASSERT_FALSE(AdminSettings::read(db(), &v));
    EXPECT_EQ(v.taxRate, rate("30"));
}

TEST_F(AdminFile, StatusFiguresOfCustomersAndQuotes)
{
    StatusFigures::Figures customers, quotes;
    ASSERT_FALSE(StatusFigures::read(db(), &customers, &quotes));
    // With no rows the minimum and maximum are shown as 0 rather than left blank.
    EXPECT_EQ(StatusFigures::lines(QStringLiteral("Quote"), quotes),
              (QStringList{"Minimum Quote number:0", "Maximum Quote number:0", "Total Quotes:0"}));
    // The gaps between the numbers separate the total from the range: 5 to 12 spans eight numbers,
    // but there are three customers.
    for (int id : {5, 9, 12})
        CustomerFixture::addCustomer(db(), {id, "A", "B"});
    // The same structures are read into again, so figures from the empty file must be overwritten.
    ASSERT_FALSE(StatusFigures::read(db(), &customers, &quotes));
    EXPECT_EQ(StatusFigures::lines(QStringLiteral("Customer"), customers),
              (QStringList{"Minimum Customer number:5", "Maximum Customer number:12", "Total Customers:3"}));
}

} // namespace
