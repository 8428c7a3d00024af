#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/printing/printpreparation.h"
#include "support/recordingmessenger.h"
#include "support/samplequote.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>

namespace {

class PrintPreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleQuote::addAll(file);
        state.MainDb = file.open();
        SharedLists::load(*state.MainDb, state);
        quote.QuoteNum = QStringLiteral("1042");
        quote.CustomerID = QString::number(SampleQuote::CustomerId);
        quote.AcctName = QStringLiteral("RETAIL");
    }

    TestDataFile file;
    AppState state;
    RecordingMessenger messenger;
    QuoteRec quote;
};

TEST_F(PrintPreparationTest, FillsTheCustomerLinesAndLoadsTheQuote)
{
    quote.IsNew = true;
    quote.Items[24][QuoteRec::CellEach] = QStringLiteral("left over");
    ASSERT_TRUE(PrintPreparation(state).PrepareQuoteForPrint(quote).ok());
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_EQ(quote.CustName, QStringLiteral("John Smith"));
    EXPECT_EQ(quote.Company, QStringLiteral("Acme Tools"));
    EXPECT_EQ(quote.Street, QStringLiteral("400 Main Street"));
    EXPECT_EQ(quote.CityLine, QStringLiteral("Springfield, IL  62701"));
    EXPECT_EQ(quote.PhoneLine, QStringLiteral("  Work: 555-0199   Home: 555-0101"));
    EXPECT_EQ(quote.ShipTo, (std::array<QString, 4>{"Mary Jones", "9 Dock Lane", "Peoria, IL  61602", "555-0123"}));
    EXPECT_FALSE(quote.IsNew);
    EXPECT_TRUE(quote.Loaded);
    EXPECT_EQ(quote.ItemTop, 1);
    EXPECT_EQ(quote.Items[0][QuoteRec::CellDescription], QStringLiteral("Widget|blue, large"));
    EXPECT_TRUE(quote.Items[24][QuoteRec::CellEach].isEmpty());
}

TEST_F(PrintPreparationTest, RefusesAQuoteWithMissingItems)
{
    file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'S1'"));
    const PrintPreparation::Outcome ready = PrintPreparation(state).PrepareQuoteForPrint(quote);
    EXPECT_EQ(ready.problem, PrintPreparation::Problem::ItemsMissing);
    EXPECT_TRUE(quote.ItemsMissing);
    EXPECT_TRUE(messenger.shown.isEmpty());
}

TEST_F(PrintPreparationTest, AnUnknownCustomerIsReported)
{
    quote.CustomerID = QStringLiteral("99");
    const PrintPreparation::Outcome ready = PrintPreparation(state).PrepareQuoteForPrint(quote);
    EXPECT_EQ(ready.problem, PrintPreparation::Problem::CustomerNotFound);
    EXPECT_TRUE(ready.error.isNotFound());
    EXPECT_EQ(ready.error.description, QStringLiteral("No current record."));
    EXPECT_TRUE(messenger.shown.isEmpty());
}

TEST_F(PrintPreparationTest, ByNumberFindsTheCustomerAndAccount)
{
    QuoteRec byNumber;
    byNumber.QuoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(state).PrepareByNumber(byNumber).ok());
    EXPECT_EQ(byNumber.CustomerID, QStringLiteral("7"));
    EXPECT_EQ(byNumber.AcctName, QStringLiteral("RETAIL"));
    EXPECT_EQ(byNumber.CustName, QStringLiteral("John Smith"));

    QuoteRec unknown;
    unknown.QuoteNum = QStringLiteral("5");
    EXPECT_EQ(PrintPreparation(state).PrepareByNumber(unknown).problem, PrintPreparation::Problem::QuoteNotFound);
    EXPECT_TRUE(messenger.shown.isEmpty());
}

} // namespace
