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
        state.messenger = &messenger;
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
    ASSERT_TRUE(PrintPreparation(state).PrepareQuoteForPrint(quote));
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
    EXPECT_FALSE(PrintPreparation(state).PrepareQuoteForPrint(quote));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, QStringLiteral("Print cancelled, items missing"));
    EXPECT_EQ(messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messenger.beeps, 1);
}

TEST_F(PrintPreparationTest, AnUnknownCustomerIsReported)
{
    quote.CustomerID = QStringLiteral("99");
    EXPECT_FALSE(PrintPreparation(state).PrepareQuoteForPrint(quote));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_TRUE(messenger.shown[0].text.startsWith(QStringLiteral("Can't find customer:")));
    EXPECT_TRUE(messenger.shown[0].title.isEmpty());
    EXPECT_EQ(messenger.shown[0].icon, MsgIcon::None);
}

TEST_F(PrintPreparationTest, ByNumberFindsTheCustomerAndAccount)
{
    QuoteRec byNumber;
    byNumber.QuoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(state).PrepareByNumber(byNumber));
    EXPECT_EQ(byNumber.CustomerID, QStringLiteral("7"));
    EXPECT_EQ(byNumber.AcctName, QStringLiteral("RETAIL"));
    EXPECT_EQ(byNumber.CustName, QStringLiteral("John Smith"));

    QuoteRec unknown;
    unknown.QuoteNum = QStringLiteral("5");
    EXPECT_FALSE(PrintPreparation(state).PrepareByNumber(unknown));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Quote 5 not found, possibly deleted"));
}

} // namespace
