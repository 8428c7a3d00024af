/*
 * Lists invoices that are still unpaid and dated before a cutoff day, with their total and a
 * one-line summary. The fixture fixes the clock and the time zone, fills a real data file with
 * customers and invoices, and asks UnpaidInvoices::find for rows, total and error together. The
 * outcome tells found, nothing found and failed apart, and a failure keeps what was read before
 * it. The time zone belongs to the whole process, so the fixture puts the old one back when it is
 * destroyed.
 */
#include "core/app/appstate.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "core/customers/unpaidinvoices.h"
#include "support/customerfixture.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <time.h>

namespace {

// In Santiago clocks go forward at midnight on 6 September 2026: the day 90 days
// before this moment has no 00:00.
const QDateTime Now(QDate(2026, 12, 5), QTime(10, 30));

class UnpaidFile : public ::testing::Test {
protected:
    UnpaidFile()
    {
        // Kept for the destructor, since a later test in the same process would otherwise run in
        // Santiago time.
        m_oldZone = qgetenv("TZ");
        qputenv("TZ", "America/Santiago");
        // The C library rereads TZ here; changing the environment variable alone need not reach
        // its local time functions.
        tzset();
        m_state.mainDb = m_file.open();
        // Ages are counted from this moment, so the results do not depend on the day the tests
        // run.
        m_state.clock.setFixed(Now);
        CustomerFixture::addCustomer(m_state.db(), {7, "Ann", "Abbot", "ABC Corp", "Boston"});
    }
    ~UnpaidFile() override
    {
        // An unset TZ reads as an empty array, and then the variable is removed rather than set to
        // an empty value.
        if (m_oldZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldZone);
        tzset();
    }

    void invoice(int number, int customer, const QDateTime &date, bool paid = false, const char *total = "0")
    {
        CustomerFixture::addQuote(m_state.db(), {number, customer, date, "PO", true, paid, {"A1|1.00|1"}});
        // Replaces the total with the wanted amount in Currency's raw form, so a test can set an
        // amount that has nothing to do with the invoice's line.
        m_file.exec(QStringLiteral("UPDATE quotes SET total = ? WHERE QuoteNum = ?"),
                  {Currency::parse(QString::fromLatin1(total)).raw(), number});
    }
    // Runs find and returns the quote numbers in the order found. It also checks that an error is
    // given exactly when the outcome is Failed.
    std::vector<qint64> found(int days, UnpaidInvoices::Outcome expected = UnpaidInvoices::Outcome::Found)
    {
        std::vector<UnpaidInvoice> rows;
        Currency total;
        DbError e;
        EXPECT_EQ(UnpaidInvoices(m_state).find(days, &rows, &total, &e), expected);
        EXPECT_EQ(bool(e), expected == UnpaidInvoices::Outcome::Failed);
        std::vector<qint64> out;
        for (const UnpaidInvoice &r : rows)
            out.push_back(r.quoteNum);
        return out;
    }

    QByteArray m_oldZone;
    // Declared before the state that holds the open database, so the connection is gone before the
    // file is.
    TestDataFile m_file;
    AppState m_state;
    RecordingMessenger m_messenger;
};

struct CutoffCase {
    // Becomes part of the test's name, for which gtest takes letters, digits and underscores and
    // wants no duplicates.
    const char *name;
    int days;        ///< the option
    int age;         ///< days before today the invoice is dated
    QTime at;        ///< its time of day
    bool listed;
};

// With today at 5 December 2026, 90 days back is 6 September. An invoice of that day is not
// listed, while one from 5 September at 23:59:59 is: whole days count, not the hours since 10:30.
const CutoffCase cutoffCases[] = {
    {"NinetyOneDaysAtNinety", 90, 91, QTime(12, 0), true},
    {"EightyNineDaysAtNinety", 90, 89, QTime(12, 0), false},
    {"TheCutoffDayItselfIsNotBefore", 90, 90, QTime(0, 0, 1), false},
    {"TheDayBeforeTheCutoffToItsLastSecond", 90, 91, QTime(23, 59, 59), true},
    {"ThirtyOneDaysAtThirty", 30, 31, QTime(9, 0), true},
    {"TwentyNineDaysAtThirty", 30, 29, QTime(9, 0), false},
    {"SixtyOneDaysAtSixty", 60, 61, QTime(9, 0), true},
    {"FiftyNineDaysAtSixty", 60, 59, QTime(9, 0), false},
};

class UnpaidCutoff : public UnpaidFile, public ::testing::WithParamInterface<CutoffCase> {};

TEST_P(UnpaidCutoff, ListsOnlyInvoicesDatedBeforeTheCutoffDay)
{
    const CutoffCase &c = GetParam();
    invoice(500, 7, Clock::at(Now.date().addDays(-c.age), c.at));
    const auto expected = c.listed ? UnpaidInvoices::Outcome::Found : UnpaidInvoices::Outcome::NoData;
    EXPECT_EQ(found(c.days, expected), c.listed ? std::vector<qint64>{500} : std::vector<qint64>{});
}

INSTANTIATE_TEST_SUITE_P(Unpaid, UnpaidCutoff, ::testing::ValuesIn(cutoffCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnpaidFile, TheCutoffStartsItsDayWhereClocksSkipMidnight)
{
    // The cutoff must be stored as 00:00:00 although that local time does not exist on this day; a
    // value pushed on to 01:00:00 would no longer be the start of the day.
    const QDateTime cut = UnpaidInvoices::cutoff(Now, 90);
    EXPECT_EQ(Clock::toStorage(cut), "2026-09-06 00:00:00");
}

TEST_F(UnpaidFile, PaidInvoicesAndPlainQuotesAreNeverListedAndTheOrderIsByCustomer)
{
    CustomerFixture::addCustomer(m_state.db(), {3, "Cy", "Cable", "Cab", "Cabot"});
    const QDateTime old = Clock::at(QDate(2020, 1, 1), QTime(9, 0));
    invoice(900, 7, old);
    invoice(901, 7, old, true);  // paid
    CustomerFixture::addQuote(m_state.db(), {902, 7, old, "", false, false, {"A1|1.00|1"}});  // a quote, however old
    invoice(800, 3, old.addDays(5));
    invoice(700, 7, old.addDays(9));
    // Customer 3 comes before customer 7 although Abbot sorts before Cable, so the order goes by
    // number and not by name. Within customer 7, invoice 700 comes before 900 although it is dated
    // nine days later.
    EXPECT_EQ(found(30), (std::vector<qint64>{800, 700, 900}));
}

TEST_F(UnpaidFile, TheTotalIsTheSumOfTheListedAmountsToTheCent)
{
    const QDateTime old = Clock::at(QDate(2024, 1, 1), QTime(9, 0));
    invoice(1, 7, old, false, "1000.005");  // a sub-cent amount is shown and added as a cent figure
    invoice(2, 7, old, false, "3310.00");
    invoice(3, 7, old, true, "99.00");
    std::vector<UnpaidInvoice> rows;
    Currency total;
    DbError e;
    ASSERT_EQ(UnpaidInvoices(m_state).find(30, &rows, &total, &e), UnpaidInvoices::Outcome::Found);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].total.format(), "1000.01");
    // The rows are rounded first and then added: 1000.01 and 3310.00 give 4310.01. Adding the
    // stored 1000.005 would give 4310.005, which no longer matches the amounts shown. The paid
    // 99.00 stays out.
    EXPECT_EQ(total, rows[0].total + rows[1].total);
    EXPECT_EQ(UnpaidInvoices::summary(qsizetype(rows.size()), total, QLocale::c()), "2 invoices, $4,310.01 unpaid");
}

TEST(UnpaidSummary, ReadsAsAnOwnerSaysIt)
{
    // Only a count of 1 takes the singular, the count has no thousands separator while the amount
    // has, and a minus goes before the dollar sign.
    const struct {
        qsizetype count;
        const char *total;
        const char *text;
    } cases[] = {
        {0, "0", "0 invoices, $0.00 unpaid"},
        {1, "12.5", "1 invoice, $12.50 unpaid"},
        {12, "4310", "12 invoices, $4,310.00 unpaid"},
        {3, "999.99", "3 invoices, $999.99 unpaid"},
        {40000, "1234567.89", "40000 invoices, $1,234,567.89 unpaid"},
        {2, "-1500", "2 invoices, -$1,500.00 unpaid"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UnpaidInvoices::summary(c.count, Currency::parse(QString::fromLatin1(c.total)), QLocale::c()), c.text)
            << c.text;
    // The locale changes the separators alone; the dollar sign, its place and the words stay.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(UnpaidInvoices::summary(2, Currency::parse(QStringLiteral("-1234.5")), german),
              "2 invoices, -$1.234,50 unpaid");
}

TEST_F(UnpaidFile, EachInvoiceNamesItsCustomer)
{
    const QDateTime old = Clock::at(QDate(2024, 1, 1), QTime(9, 0));
    CustomerFixture::addCustomer(m_state.db(), {8, "Bob", "Baker", "", "Salem"});
    invoice(1, 7, old);
    invoice(2, 8, old);
    // Nothing was ever stored under customer 9, and the invoice must still be listed, with an
    // empty name, because its amount is owed all the same.
    invoice(3, 9, old);  // its customer was deleted
    std::vector<UnpaidInvoice> rows;
    Currency total;
    DbError e;
    ASSERT_EQ(UnpaidInvoices(m_state).find(30, &rows, &total, &e), UnpaidInvoices::Outcome::Found);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].customerName, "ABC Corp");
    // Customer 8 has no company name, so the first and last names stand in for it.
    EXPECT_EQ(rows[1].customerName, "Bob Baker");
    EXPECT_EQ(rows[2].customerName, "");
}

struct OddAmountCase {
    const char *name;
    // An SQL literal with its own quotes, pasted into the statement rather than bound, so that the
    // column receives a value of that type.
    const char *stored;  ///< what the third invoice's total holds
};

const OddAmountCase oddAmountCases[] = {
    {"Text", "'lots'"},
    {"Fraction", "2.5"},
    {"Blob", "x'00ff'"},
};

class UnpaidOddAmount : public UnpaidFile, public ::testing::WithParamInterface<OddAmountCase> {};

TEST_P(UnpaidOddAmount, GivesTheErrorAndKeepsTheInvoicesReadBeforeIt)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    CustomerFixture::addCustomer(m_state.db(), {9, "Bo", "Bell", "Bell Inc", "Salem"});
    invoice(1, 7, Clock::at(QDate(2024, 1, 1)), false, "10.25");
    invoice(2, 7, Clock::at(QDate(2024, 2, 1)), false, "5.00");
    invoice(3, 9, Clock::at(QDate(2024, 3, 1)), false, "7.00");
    invoice(4, 9, Clock::at(QDate(2024, 4, 1)), false, "1.00");
    m_file.exec(QStringLiteral("UPDATE quotes SET total = %1 WHERE QuoteNum = 3").arg(QString::fromLatin1(GetParam().stored)));
    // Starts with five blank rows to show that find clears what the caller passes in; two are left
    // at the end.
    std::vector<UnpaidInvoice> rows(5);
    Currency total;
    DbError e;
    EXPECT_EQ(UnpaidInvoices(m_state).find(30, &rows, &total, &e), UnpaidInvoices::Outcome::Failed);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].quoteNum, 1);
    EXPECT_EQ(rows[1].quoteNum, 2);
    // Covers the two rows kept, 10.25 and 5.00. Reading stops at the third invoice, so the good
    // fourth one is neither listed nor added.
    EXPECT_EQ(total, Currency::parse(QStringLiteral("15.25")));
    EXPECT_EQ(e.description, "Type mismatch");
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Unpaid, UnpaidOddAmount, ::testing::ValuesIn(oddAmountCases),
                         [](const ::testing::TestParamInfo<OddAmountCase> &i) { return std::string(i.param.name); });

TEST_F(UnpaidFile, NothingFoundIsNoDataAndShowsNothing)
{
    EXPECT_TRUE(found(30, UnpaidInvoices::Outcome::NoData).empty());
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(UnpaidFile, TheCustomerOfAnInvoiceIsReadOrReportedMissing)
{
    CustomerRec buf;
    DbError e;
    EXPECT_EQ(CustomerRecords(m_state).fetchRead("7", buf, &e), CustomerRecords::Read::Found);
    EXPECT_EQ(buf.lastName, "Abbot");
    EXPECT_EQ(buf.customerId, 7);
    EXPECT_FALSE(buf.isNew);
    // A customer who is not there is an outcome of its own and leaves the error empty, so callers
    // must look at the returned value and not just at the error.
    EXPECT_EQ(CustomerRecords(m_state).fetchRead("41", buf, &e), CustomerRecords::Read::NotFound);
    EXPECT_FALSE(e);
}

} // namespace
