/*
 * Checks reading, editing and deleting stored customers and their quotes against a real data file.
 * Each test starts from the same two customers and four quotes, calls CustomerRecords or
 * CustomerQuoteList, and then counts rows with its own SQL, so that the result reported and the
 * state of the tables are checked apart. Where a deletion is refused, customer and quotes must
 * both remain and no transaction may stay open. A second group stores odd numbers in a column and
 * checks which of them can be read.
 */
#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "support/customerfixture.h"
#include "support/recordingmessenger.h"
#include "support/refusedwrite.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Customer 7 has quotes 101 to 103 and customer 8 has quote 200. The row counts in the tests rest
// on exactly these, so a row added here changes them.
class CustomerFile : public ::testing::Test {
protected:
    CustomerFile()
    {
        // The database has to be in the state before db() is used on the next line.
        m_state.mainDb = m_file.open();
        Database &db = m_state.db();
        CustomerFixture::addCustomer(db, {7, "Ann", "Abbot", "ABC Corp", "Boston", "GENERAL", "15", true});
        CustomerFixture::addCustomer(db, {8, "Bob", "Baker", "", "Bath"});
        using Q = CustomerFixture::Quote;
        // The blanks round the order number are there for the quote list, which must give it back
        // as "PO-1".
        CustomerFixture::addQuote(db, Q{101, 7, QDateTime(QDate(2024, 1, 5), QTime(10, 0)), "  PO-1  "});
        CustomerFixture::addQuote(db, Q{102, 7, QDateTime(QDate(2024, 3, 9), QTime(8, 0)), "", true});
        CustomerFixture::addQuote(db, Q{103, 7, QDateTime(QDate(2024, 2, 1), QTime(8, 0)), "", true, true});
        CustomerFixture::addQuote(db, Q{200, 8, QDateTime(QDate(2024, 2, 1), QTime(8, 0))});
    }

    // Expects a query that gives one number. If it fails, the test is marked as failed and the
    // result is 0, so a check for 0 rows cannot pass unnoticed.
    int count(const QString &sql) const
    {
        QVariant v;
        // db() is not a const method, so the const is cast away to let this helper stay const.
        EXPECT_FALSE(const_cast<AppState &>(m_state).db().scalar(sql, {}, &v));
        return v.toInt();
    }

    TestDataFile m_file;
    AppState m_state;
    RecordingMessenger m_messenger;
};

TEST_F(CustomerFile, ReadingTheChosenCustomerGivesMarginTaxAndAccount)
{
    CustomerSummary s;
    DbError e;
    EXPECT_EQ(CustomerRecords(m_state).read("7", &s, &e), CustomerRecords::Read::Found);
    EXPECT_FALSE(e);
    EXPECT_EQ(s.margin, "15");
    EXPECT_TRUE(s.taxable);
    EXPECT_EQ(s.customerId, "7");
    EXPECT_EQ(s.acctName, "GENERAL");
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

// A number with no row gives NotFound and leaves the error empty, so callers can tell a customer
// who has gone from a read that failed.
TEST_F(CustomerFile, ACustomerDeletedMeanwhileIsReportedNotFound)
{
    CustomerSummary s;
    DbError e;
    EXPECT_EQ(CustomerRecords(m_state).read("99", &s, &e), CustomerRecords::Read::NotFound);
    EXPECT_FALSE(e);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(CustomerFile, QuotesAreListedNewestFirstWithTheirStatus)
{
    QList<QuoteListRow> rows;
    ASSERT_FALSE(CustomerQuoteList(m_state).openQuotes("7", &rows));
    ASSERT_EQ(rows.size(), 3);
    // The order follows the date, not the number: 102 is from March, 103 from February and 101
    // from January.
    EXPECT_EQ(rows[0].quoteNum, "102");
    EXPECT_EQ(rows[0].date, "3/9/2024");
    EXPECT_TRUE(rows[0].invoiced);
    EXPECT_FALSE(rows[0].paid);
    EXPECT_EQ(rows[1].quoteNum, "103");
    EXPECT_TRUE(rows[1].paid);
    EXPECT_EQ(rows[2].quoteNum, "101");
    EXPECT_EQ(rows[2].purchaseOrder, "PO-1");

    // The list still holds customer 7's three rows here; a customer without quotes must empty it,
    // not leave the old rows standing.
    ASSERT_FALSE(CustomerQuoteList(m_state).openQuotes("9", &rows));
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(CustomerFile, DeletingAQuoteRemovesOnlyItsRow)
{
    DbError e;
    EXPECT_EQ(CustomerQuoteList(m_state).deleteQuote("101", &e), CustomerQuoteList::Deletion::Deleted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE QuoteNum = 101"), 0);

    // Deleting the same quote again finds nothing, and this path too must end its transaction.
    EXPECT_EQ(CustomerQuoteList(m_state).deleteQuote("101", &e), CustomerQuoteList::Deletion::NotFound);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 3);
    EXPECT_FALSE(m_state.db().inTransaction());
}

TEST_F(CustomerFile, DeletingACustomerTakesAllItsQuotesAndNothingElse)
{
    EXPECT_EQ(CustomerRecords(m_state).remove("7").result, CustomerRecords::Removal::Removed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE CustomerID = 7"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1);
    // What is left is quote 200 of customer 8.
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 1);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(CustomerFile, AFailedQuoteDeletionLeavesTheCustomerAndItsQuotes)
{
    // Makes the deletion from quotes fail with this text, which must come back in the outcome's
    // error.
    const RefusedWrite kept(m_state.db(), QStringLiteral("quotes"), QStringLiteral("DELETE"),
                            QStringLiteral("quotes are kept"));
    const CustomerRecords::RemoveOutcome out = CustomerRecords(m_state).remove("7");
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE CustomerID = 7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 3);
    EXPECT_EQ(out.result, CustomerRecords::Removal::Quotes);
    // Nothing may be reported as removed when the quotes themselves could not be deleted.
    EXPECT_EQ(out.quotesRemoved, 0);
    EXPECT_TRUE(out.error.description.contains("quotes are kept"));
    EXPECT_FALSE(m_state.db().inTransaction());
}

TEST_F(CustomerFile, AFailedCustomerDeletionKeepsTheQuotesToo)
{
    const RefusedWrite kept(m_state.db(), QStringLiteral("customers"), QStringLiteral("DELETE"),
                            QStringLiteral("customers are kept"));
    const CustomerRecords::RemoveOutcome out = CustomerRecords(m_state).remove("7");
    // The three quotes are still there although only the customer's deletion was refused: the two
    // deletions stand or fall together. The result names the one that failed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 3);
    EXPECT_EQ(out.result, CustomerRecords::Removal::Customer);
    EXPECT_EQ(out.error.description, "customers are kept");
}

TEST_F(CustomerFile, DeletingACustomerThatHasGoneSaysSo)
{
    EXPECT_EQ(CustomerRecords(m_state).remove("99").result, CustomerRecords::Removal::NotFound);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 2);
    EXPECT_FALSE(m_state.db().inTransaction());
}

} // namespace

namespace {

struct StoredNumberCase {
    const char *name;
    const char *counter;  ///< the stored ChangeCount, as SQL
    const char *error;    ///< "" when the customer reads
    qint64 read;
};

// The largest value is the top of the signed 64-bit range; twenty nines lie beyond it and give an
// overflow. Text and fractions are refused as the wrong type, so 1.5 is not rounded.
const StoredNumberCase storedNumberCases[] = {
    {"Zero", "0", "", 0},
    {"Negative", "-5", "", -5},
    {"Largest", "9223372036854775807", "", std::numeric_limits<qint64>::max()},
    {"TooManyDigits", "99999999999999999999", "Overflow", 0},
    {"Text", "'lots'", "Type mismatch", 0},
    {"Fraction", "1.5", "Type mismatch", 0},
};

// CustomerFile is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StoredCustomerNumbers : public CustomerFile, public ::testing::WithParamInterface<StoredNumberCase> {};

TEST_P(StoredCustomerNumbers, AreReadAsWholeNumbersOrRefusedWithTheReadError)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    const StoredNumberCase &c = GetParam();
    // The counter goes into the SQL as it stands, which is why the text case carries its own
    // quotes.
    m_file.exec(QStringLiteral("UPDATE customers SET ChangeCount = %1, Margin = '150' WHERE CustomerID = 7")
                  .arg(QString::fromLatin1(c.counter)));
    CustomerRec buf;
    DbError e;
    const CustomerRecords::Read read = CustomerRecords(m_state).fetchRead("7", buf, &e);
    EXPECT_EQ(e.description, QString::fromLatin1(c.error));
    // A case with an error text must fail to read, and the record's contents are not looked at
    // then.
    if (*c.error) {
        EXPECT_EQ(read, CustomerRecords::Read::Failed);
        return;
    }
    ASSERT_EQ(read, CustomerRecords::Read::Found);
    EXPECT_EQ(buf.changeCount, c.read);
    EXPECT_EQ(buf.customerId, 7);
    // A stored margin longer than the editor's box comes whole.
    EXPECT_EQ(buf.margin, "150");
    EXPECT_EQ(buf.text(18), "150");
    EXPECT_EQ(buf.text(0), "Ann");
    EXPECT_EQ(buf.text(1), "Abbot");
    // Positions run from 0 to 18: first name at 0, last name at 1, and the margin last.
    EXPECT_EQ(buf.positionedValues().size(), 19);
}

INSTANTIATE_TEST_SUITE_P(Customers, StoredCustomerNumbers, ::testing::ValuesIn(storedNumberCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The minus sign must survive both ways: the edit has to find row -7 again by the number in the
// record, and the total of 2 shows that it added no row.
TEST_F(CustomerFile, ANegativeCustomerNumberIsReadAndWrittenBackUnderItself)
{
    m_file.exec(QStringLiteral("UPDATE customers SET CustomerID = -7 WHERE CustomerID = 7"));
    CustomerRec buf;
    DbError e;
    ASSERT_EQ(CustomerRecords(m_state).fetchRead("-7", buf, &e), CustomerRecords::Read::Found);
    EXPECT_EQ(buf.customerId, -7);
    buf.city = QStringLiteral("Salem");
    ASSERT_EQ(CustomerRecords(m_state).storeEdit(buf, [] { return false; }, &e), CustomerRecords::Edited::Stored)
        << e.description.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE CustomerID = -7 AND City = 'Salem'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 2);
}

} // namespace
