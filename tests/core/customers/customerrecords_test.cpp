#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customerrecords.h"
#include "support/customerfixture.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>

namespace {

class CustomerFile : public ::testing::Test {
protected:
    CustomerFile()
    {
        state.MainDb = file.open();
        state.messenger = &messenger;
        Database &db = state.db();
        CustomerFixture::addCustomer(db, {7, "Ann", "Abbot", "ABC Corp", "Boston", "GENERAL", "15", true});
        CustomerFixture::addCustomer(db, {8, "Bob", "Baker", "", "Bath"});
        using Q = CustomerFixture::Quote;
        CustomerFixture::addQuote(db, Q{101, 7, QDateTime(QDate(2024, 1, 5), QTime(10, 0)), "  PO-1  "});
        CustomerFixture::addQuote(db, Q{102, 7, QDateTime(QDate(2024, 3, 9), QTime(8, 0)), "", true});
        CustomerFixture::addQuote(db, Q{103, 7, QDateTime(QDate(2024, 2, 1), QTime(8, 0)), "", true, true});
        CustomerFixture::addQuote(db, Q{200, 8, QDateTime(QDate(2024, 2, 1), QTime(8, 0))});
    }

    int count(const QString &sql) const
    {
        QVariant v;
        EXPECT_FALSE(const_cast<AppState &>(state).db().scalar(sql, {}, &v));
        return v.toInt();
    }

    TestDataFile file;
    AppState state;
    RecordingMessenger messenger;
};

TEST_F(CustomerFile, ReadingTheChosenCustomerGivesMarginTaxAndAccount)
{
    CustomerSummary s;
    EXPECT_EQ(CustomerRecords(state).read("7", &s), CustomerRecords::Read::Found);
    EXPECT_EQ(s.Margin, "15");
    EXPECT_TRUE(s.Taxable);
    EXPECT_EQ(s.CustomerID, "7");
    EXPECT_EQ(s.AcctName, "GENERAL");
    EXPECT_TRUE(messenger.shown.isEmpty());
}

TEST_F(CustomerFile, ACustomerDeletedMeanwhileIsReportedNotFound)
{
    CustomerSummary s;
    EXPECT_EQ(CustomerRecords(state).read("99", &s), CustomerRecords::Read::NotFound);
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, "Customer not found");
    EXPECT_EQ(messenger.shown[0].title, "ERROR");
    EXPECT_EQ(messenger.beeps, 1);
}

TEST_F(CustomerFile, QuotesAreListedNewestFirstWithTheirStatus)
{
    QList<QuoteListRow> rows;
    ASSERT_TRUE(CustomerQuoteList(state).OpenQuotes("7", &rows));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].QuoteNum, "102");
    EXPECT_EQ(rows[0].Date, "3/9/2024");
    EXPECT_TRUE(rows[0].Invoiced);
    EXPECT_FALSE(rows[0].Paid);
    EXPECT_EQ(rows[1].QuoteNum, "103");
    EXPECT_TRUE(rows[1].Paid);
    EXPECT_EQ(rows[2].QuoteNum, "101");
    EXPECT_EQ(rows[2].PurchaseOrder, "PO-1");

    ASSERT_TRUE(CustomerQuoteList(state).OpenQuotes("9", &rows));
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(CustomerFile, DeletingAQuoteRemovesOnlyItsRow)
{
    EXPECT_TRUE(CustomerQuoteList(state).deleteQuote("101"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE QuoteNum = 101"), 0);

    EXPECT_FALSE(CustomerQuoteList(state).deleteQuote("101"));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, "this quote not found in Quotes list");
    EXPECT_EQ(messenger.shown[0].title, "UPDATE ERROR");
    EXPECT_EQ(messenger.beeps, 1);
}

TEST_F(CustomerFile, DeletingACustomerTakesAllItsQuotesAndNothingElse)
{
    EXPECT_TRUE(CustomerRecords(state).remove("7"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE CustomerID = 7"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 1);
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_FALSE(messenger.busy);
}

TEST_F(CustomerFile, AFailedQuoteDeletionLeavesTheCustomerAndItsQuotes)
{
    file.exec(QStringLiteral("CREATE TRIGGER keep_quotes BEFORE DELETE ON quotes "
                             "BEGIN SELECT RAISE(ABORT, 'quotes are kept'); END"));
    EXPECT_FALSE(CustomerRecords(state).remove("7"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE CustomerID = 7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 3);
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_TRUE(messenger.shown[0].text.startsWith("Quotes could not be removed:0 "));
    EXPECT_TRUE(messenger.shown[0].text.contains("quotes are kept"));
    EXPECT_EQ(messenger.shown[0].title, "UPDATE ERROR");
    EXPECT_EQ(messenger.beeps, 1);
    EXPECT_FALSE(state.db().inTransaction());
    EXPECT_FALSE(messenger.busy);
}

TEST_F(CustomerFile, AFailedCustomerDeletionKeepsTheQuotesToo)
{
    file.exec(QStringLiteral("CREATE TRIGGER keep_customers BEFORE DELETE ON customers "
                             "BEGIN SELECT RAISE(ABORT, 'customers are kept'); END"));
    EXPECT_FALSE(CustomerRecords(state).remove("7"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes WHERE customerID = 7"), 3);
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, "Customer could not be deleted:customers are kept");
}

TEST_F(CustomerFile, DeletingACustomerThatHasGoneSaysSo)
{
    EXPECT_FALSE(CustomerRecords(state).remove("99"));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, "Customer not found");
    EXPECT_EQ(messenger.shown[0].title, "ERROR");
}

} // namespace
