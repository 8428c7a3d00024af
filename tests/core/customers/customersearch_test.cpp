/*
 * Checks the customer search from the text typed in to the index the database uses. find() takes a
 * mode, a text and an account and gives back an outcome: the kind of result, the entries found and
 * whether to select the first. The table of cases runs it in each mode against a small set of
 * customers, and further tests cover NULL names and a very long result. The last group asks the
 * engine for its plans, since a correct search may still be too slow on a big file.
 */
#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customersearch.h"
#include "support/customerfixture.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Not a gtest fixture itself, so that it can be joined to a parameterised test class and to a
// plain one alike.
class SearchFile {
public:
    SearchFile()
    {
        state.mainDb = file.open();
        Database &db = state.db();
        CustomerFixture::addAccount(db, QStringLiteral("ACME"));
        using C = CustomerFixture::Customer;
        // The names are near misses of one another. "50% Off" stands beside "500 Club" and
        // "Pe_ters" beside "Percy", so a percent sign or underscore taken as a wildcard would find
        // one customer too many.
        CustomerFixture::addCustomer(db, C{1, "Ann", "Abbot", "ABC Corp", "Boston"});
        CustomerFixture::addCustomer(db, C{2, "Bob", "Baker", "Abbey", "abington", "ACME"});
        CustomerFixture::addCustomer(db, C{3, "Cy", "Cable", "Cab", "Cabot"});
        CustomerFixture::addCustomer(db, C{4, "Di", "Percy", "50% Off", "Percival"});
        CustomerFixture::addCustomer(db, C{5, "Ed", "Pe_ters", "500 Club", "Pexton"});
        CustomerFixture::addCustomer(db, C{12, "Tom", "Dozen", "", "Twelveton"});
        CustomerFixture::addQuote(db, {1042, 12, QDateTime(QDate(2024, 3, 1), QTime(9, 0))});
    }
    TestDataFile file;
    AppState state;
    RecordingMessenger messenger;
};

struct SearchCase {
    const char *name;
    // As the cases show: 0 company, 1 last name, 2 city, 3 customer number, 4 account, 5 quote
    // number.
    int mode;
    const char *text;
    const char *account;
    CustomerSearch::Outcome::Kind kind;
    std::vector<int> numbers;  ///< customers found, any order
    // True in the cases where a customer or quote number leads to its one customer; false for
    // lists and for empty results.
    bool selectFirst;
};

using K = CustomerSearch::Outcome;
// A number search reads the leading digits: "12x" finds customer 12, while "x" counts as 0, which
// no customer has. The account mode looks at the account alone, so "ab" without an account is
// refused.
const SearchCase searchCases[] = {
    {"CompanyBeginsWithCaseInsensitive", 0, "ab", "", K::Found, {1, 2}, false},
    {"CompanyPercentIsLiteral", 0, "50%", "", K::Found, {4}, false},
    {"CompanyTextIsTrimmed", 0, "  cab ", "", K::Found, {3}, false},
    {"LastNameUnderscoreIsLiteral", 1, "Pe_", "", K::Found, {5}, false},
    {"LastNameBeginsWith", 1, "ba", "", K::Found, {2}, false},
    {"CityBeginsWith", 2, "AB", "", K::Found, {2}, false},
    {"CustNumber", 3, "12", "", K::Found, {12}, true},
    {"CustNumberLeadingDigits", 3, "12x", "", K::Found, {12}, true},
    {"CustNumberWithoutDigitsIsZero", 3, "x", "", K::NothingFound, {}, false},
    {"Account", 4, "", "ACME", K::Found, {2}, false},
    {"QuoteNumberGivesItsCustomer", 5, "1042", "", K::Found, {12}, true},
    {"QuoteNumberNotFoundOnlyBeeps", 5, "9999", "", K::QuoteNotFound, {}, false},
    {"NothingFound", 0, "zz", "", K::NothingFound, {}, false},
    {"EmptyTextRefused", 1, "   ", "", K::NoText, {}, false},
    {"NoAccountRefused", 4, "ab", "", K::NoAccount, {}, false},
};

class CustomerSearchModes : public ::testing::TestWithParam<SearchCase>, public SearchFile {};

TEST_P(CustomerSearchModes, FindTheCustomersOfEachRule)
{
    const SearchCase &c = GetParam();
    const CustomerSearch::Outcome out = CustomerSearch(state).find(
        c.mode, QString::fromUtf8(c.text), QString::fromUtf8(c.account));
    EXPECT_EQ(out.kind, c.kind);
    std::vector<int> got;
    for (const CustomerEntry &e : out.entries)
        got.push_back(e.listNumber.toInt());
    // Sorted because the cases list their numbers in ascending order, whatever order the search
    // gives.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.numbers);
    EXPECT_EQ(out.selectFirst, c.selectFirst);
    // A refused text or an empty result is an outcome, not a database error.
    EXPECT_FALSE(out.error);
    // The words are the window's.
    EXPECT_EQ(messenger.beeps, 0);
    EXPECT_TRUE(messenger.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomerSearchModes, ::testing::ValuesIn(searchCases),
                         [](const auto &info) { return std::string(info.param.name); });

class CustomerSearchFile : public ::testing::Test, public SearchFile {};

TEST_F(CustomerSearchFile, EntriesHoldNameCompanyAndNumberWithEmptyTextsForNulls)
{
    // Leaves both names NULL, so the list name is just the comma that joins two empty texts.
    ASSERT_FALSE(state.db().execute(QStringLiteral("INSERT INTO customers (CustomerID, Company) VALUES (77, 'Nullnames')")));
    const CustomerSearch::Outcome out = CustomerSearch(state).find(CustomerSearch::Company, "nulln", "");
    ASSERT_EQ(out.entries.size(), 1);
    EXPECT_EQ(out.entries[0].listName, ",");
    EXPECT_EQ(out.entries[0].listCompany, "Nullnames");
    EXPECT_EQ(out.entries[0].listNumber, "77");

    // A number must match in full: "1" finds customer 1 and not customer 12 as well.
    const CustomerSearch::Outcome ann = CustomerSearch(state).find(CustomerSearch::CustNumber, "1", "");
    ASSERT_EQ(ann.entries.size(), 1);
    EXPECT_EQ(ann.entries[0].listName, "Abbot,Ann");
    EXPECT_EQ(ann.entries[0].lastName(), "Abbot");
    EXPECT_EQ(ann.entries[0].firstName(), "Ann");
}

TEST_F(CustomerSearchFile, MoreThanSixteenBitsOfMatchesAreAllListed)
{
    // Numbers 1000 to 41000, both included, make 40001 rows, more than a signed 16-bit count can
    // hold (32767). Starting at 1000 keeps them clear of the fixture's own customers.
    ASSERT_FALSE(state.db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 41000) "
        "INSERT INTO customers (First_Name, Last_Name, Company, CustomerID, AcctName) "
        "SELECT 'F', 'L' || i, 'Bulk ' || i, i, 'GENERAL' FROM n")));
    const CustomerSearch::Outcome out = CustomerSearch(state).find(CustomerSearch::Company, "bulk", "");
    EXPECT_EQ(out.kind, CustomerSearch::Outcome::Found);
    EXPECT_EQ(out.entries.size(), 40001);
    EXPECT_EQ(CustomerSearch::countLabel(int(out.entries.size())), ":40001");
}

TEST(CustomerSearchText, NumbersAndCountLabel)
{
    EXPECT_EQ(CustomerSearch::numericValue("12x"), 12);
    EXPECT_EQ(CustomerSearch::numericValue("x"), 0);
    EXPECT_EQ(CustomerSearch::numericValue(" 0042 "), 42);
    // A longer run of digits is held to eighteen nines, which still fit a signed 64-bit number.
    EXPECT_EQ(CustomerSearch::numericValue("99999999999999999999999"), 999999999999999999LL);
    // The count is filled up to four digits; a longer one, such as 40001 above, is shown whole.
    EXPECT_EQ(CustomerSearch::countLabel(0), ":0000");
    EXPECT_EQ(CustomerSearch::countLabel(12), ":0012");
}

// The searches and the quote list must never read a whole table of a big file.
TEST(CustomerSearchPlans, UseTheIndexesOfTheRealSchema)
{
    // The file engine's own plans; a server plans by its own statistics.
    TALLYMAN_FILE_ONLY();
    TestDataFile file;
    std::unique_ptr<Database> db = file.open();
    ASSERT_TRUE(db);
    struct Plan {
        QString sql;
        QVariant value;
    };
    std::vector<Plan> plans;
    // Goes through the modes by number up to ModeCount, so a mode added later is checked here
    // without a change to the test.
    for (int m = 0; m < CustomerSearch::ModeCount; ++m) {
        const auto mode = CustomerSearch::Mode(m);
        plans.push_back({CustomerSearch::statement(*db, mode), CustomerSearch::boundValue(mode, "ab")});
    }
    plans.push_back({CustomerSearch::quoteOwnerStatement(), 1042});
    plans.push_back({CustomerQuoteList::listStatement(), 12});
    plans.push_back({CustomerRecords::deleteQuotesStatement(), 12});
    plans.push_back({CustomerRecords::deleteCustomerStatement(), 12});
    for (const Plan &p : plans) {
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("EXPLAIN QUERY PLAN ") + p.sql, {p.value})) << p.sql.toStdString();
        QStringList details;
        // In SQLite's EXPLAIN QUERY PLAN the fourth column holds the readable text of each step.
        while (q.next())
            details << q.value(3).toString();
        const QString plan = details.join(u'|');
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX")) || plan.contains(QStringLiteral("USING COVERING INDEX")))
            << p.sql.toStdString() << " -> " << plan.toStdString();
        // A search by a column reads the listed columns from that column's index alone.
        if (p.sql.startsWith(QLatin1String("SELECT CustomerID, First_Name")) && !p.sql.contains(QLatin1String("CustomerID = ?"))) {
            EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX"))) << p.sql.toStdString() << " -> " << plan.toStdString();
        }
        // SQLite also says SCAN when it reads an index from end to end, so naming an index is not
        // enough to pass.
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << p.sql.toStdString() << " -> " << plan.toStdString();
    }
}

// The counterpart for a server: each search by the beginning of a text must be able to use the
// index made for it. On a file database the test is skipped.
TEST(CustomerSearchPlans, OnAServerEachBeginsWithSearchCanReadItsPrefixIndex)
{
    TestDataFile file;
    std::unique_ptr<Database> db = file.open();
    ASSERT_TRUE(db);
    if (!db->isServer())
        GTEST_SKIP() << "a server's own plans";
    // A handful of rows reads faster whole; the question is whether the index serves the search.
    ASSERT_FALSE(db->execute(QStringLiteral("SET enable_seqscan = off")));
    const struct {
        CustomerSearch::Mode mode;
        const char *index;
    } searches[] = {{CustomerSearch::Company, "ix_customers_company_prefix"},
                    {CustomerSearch::LastName, "ix_customers_last_name_prefix"},
                    {CustomerSearch::City, "ix_customers_city_prefix"}};
    for (const auto &s : searches) {
        QStringList plan;
        // The server gives its plan as one line of text per row, so the rows are joined before the
        // index name is looked for.
        ASSERT_FALSE(db->readRows(QStringLiteral("EXPLAIN ") + CustomerSearch::statement(*db, s.mode),
                                  {CustomerSearch::boundValue(s.mode, "ab")}, [&plan](const StoredRow &r) {
                                      plan << r.text(0);
                                      return DbError{};
                                  }));
        EXPECT_TRUE(plan.join(u'|').contains(QLatin1String(s.index))) << s.index << ": " << plan.join(u'|').toStdString();
    }
}

} // namespace
