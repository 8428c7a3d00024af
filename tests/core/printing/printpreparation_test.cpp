/*
 * Checks that preparing quote 1042 for printing fills in the customer's texts and loads the
 * quote's two lines, and that a refusal comes back as a Problem in the returned Outcome. SetUp
 * writes the sample rows, opens the database into the application state and loads the shared
 * lists, and each test then runs PrintPreparation on that state. The recording messenger has to
 * stay empty in every test, since problems are returned to the caller and not shown.
 */
#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/printing/printpreparation.h"
#include "support/quotelinetexts.h"
#include "support/recordingmessenger.h"
#include "support/samplequote.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>

namespace {

class PrintPreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleQuote::addAll(m_file);
        m_state.mainDb = m_file.open();
        // Reads through mainDb, so the sample rows must be written and the database opened first.
        SharedLists::load(*m_state.mainDb, m_state);
        m_quote.quoteNum = QStringLiteral("1042");
        m_quote.customerId = QString::number(SampleQuote::CustomerId);
        m_quote.acctName = QStringLiteral("RETAIL");
    }

    // Declared before m_state, so it is destroyed after the state that holds its open database.
    TestDataFile m_file;
    AppState m_state;
    RecordingMessenger m_messenger;
    QuoteRec m_quote;
};

TEST_F(PrintPreparationTest, FillsTheCustomerLinesAndLoadsTheQuote)
{
    // Stale contents on purpose: lineCount must end at 2 and not 25, and isNew must be cleared.
    m_quote.isNew = true;
    m_quote.lines.assign(25, QuoteLineTexts::line(QStringLiteral("OLD"), QStringLiteral("1.00"), QStringLiteral("1"),
                                                  QStringLiteral("Hardware"), QStringLiteral("left over")));
    ASSERT_TRUE(PrintPreparation(m_state).prepareQuoteForPrint(m_quote).ok());
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    EXPECT_EQ(m_quote.custName, QStringLiteral("John Smith"));
    EXPECT_EQ(m_quote.company, QStringLiteral("Acme Tools"));
    EXPECT_EQ(m_quote.street, QStringLiteral("400 Main Street"));
    EXPECT_EQ(m_quote.cityLine, QStringLiteral("Springfield, IL  62701"));
    EXPECT_EQ(m_quote.phoneLine, QStringLiteral("  Work: 555-0199   Home: 555-0101"));
    EXPECT_EQ(m_quote.shipTo, (std::array<QString, 4>{"Mary Jones", "9 Dock Lane", "Peoria, IL  61602", "555-0123"}));
    EXPECT_FALSE(m_quote.isNew);
    EXPECT_TRUE(m_quote.loaded);
    ASSERT_EQ(m_quote.lineCount(), 2);
    EXPECT_EQ(m_quote.lines[0].description, QStringLiteral("Widget|blue, large"));
    EXPECT_NE(m_quote.lines[1].description, QStringLiteral("left over"));
}

TEST_F(PrintPreparationTest, RefusesAQuoteWithMissingItems)
{
    // One missing item is enough to refuse the quote, and the record is flagged as well as the
    // outcome.
    m_file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'S1'"));
    const PrintPreparation::Outcome ready = PrintPreparation(m_state).prepareQuoteForPrint(m_quote);
    EXPECT_EQ(ready.problem, PrintPreparation::Problem::ItemsMissing);
    EXPECT_TRUE(m_quote.itemsMissing);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(PrintPreparationTest, AnUnknownCustomerIsReported)
{
    // The quote itself still exists, so the customer lookup is what fails here.
    m_quote.customerId = QStringLiteral("99");
    const PrintPreparation::Outcome ready = PrintPreparation(m_state).prepareQuoteForPrint(m_quote);
    EXPECT_EQ(ready.problem, PrintPreparation::Problem::CustomerNotFound);
    EXPECT_TRUE(ready.error.isNotFound());
    EXPECT_EQ(ready.error.description, QStringLiteral("No current record."));
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(PrintPreparationTest, ByNumberFindsTheCustomerAndAccount)
{
    // Without a customer or account set, both must come from the stored quote.
    QuoteRec byNumber;
    byNumber.quoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(m_state).prepareByNumber(byNumber).ok());
    EXPECT_EQ(byNumber.customerId, QStringLiteral("7"));
    EXPECT_EQ(byNumber.acctName, QStringLiteral("RETAIL"));
    EXPECT_EQ(byNumber.custName, QStringLiteral("John Smith"));

    QuoteRec unknown;
    unknown.quoteNum = QStringLiteral("5");
    EXPECT_EQ(PrintPreparation(m_state).prepareByNumber(unknown).problem, PrintPreparation::Problem::QuoteNotFound);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

} // namespace
