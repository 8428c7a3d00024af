/*
 * Carries an editor's texts through a quote save and checks the outcome, the messages shown and
 * the stored figures. Set-up leaves a new quote without lines in state, and one valid line with
 * margin, comments and shipping in m_values. A test then alters a value, queues the messenger's
 * answers where questions are expected, and calls run. Hide goes with a stored quote, Stay with a
 * refusal or cancel that stores nothing, and Close with giving up after a failed save.
 */
#include "core/quotes/quotesavesequence.h"
#include "quotefixture.h"

#include <gtest/gtest.h>

namespace {

class SaveSequence : public ::testing::Test, public QuoteFixture {
protected:
    void SetUp() override
    {
        addItem(QStringLiteral("A1"), QStringLiteral("Hardware"), QStringLiteral("80.00"));
        state.currentQuote = newQuote({});
        m_values.lines.add(line(QStringLiteral("3"), QStringLiteral("80.00")));
        m_values.margin = QStringLiteral(" 25 ");
        m_values.comments = QStringLiteral("  rush  ");
        m_values.shipCost = QStringLiteral("10");
    }
    static QuoteLine line(const QString &qty, const QString &each)
    {
        QuoteLine l{QStringLiteral("Hardware"), QStringLiteral(" A1 "), QStringLiteral("Item A1")};
        // A returned value would be a refusal, so false means both texts were accepted. An ASSERT
        // cannot be used here, since it needs a function that returns void.
        EXPECT_FALSE(QuoteLines::lineFromTexts(qty, each, l));
        return l;
    }
    QuoteEditorValues m_values;
    // Constructed before SetUp fills state, yet it works on the quote put there later, so a test
    // may change state.currentQuote right up to the call of run.
    QuoteSaveSequence m_sequence{state, store, words};
};

TEST_F(SaveSequence, StoresTheEditorsValuesAndHides)
{
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Hide);
    const QuoteRec &q = state.currentQuote;
    EXPECT_TRUE(q.saved);
    EXPECT_EQ(q.quoteNum, QStringLiteral("1"));
    // run writes the trimmed margin back into the caller's values, so the editor and the stored
    // quote show the same text.
    EXPECT_EQ(m_values.margin, QStringLiteral("25"));
    EXPECT_EQ(q.margin, QStringLiteral("25"));
    EXPECT_EQ(q.comments, QStringLiteral("rush"));
    ASSERT_FALSE(q.lines.empty());
    EXPECT_EQ(q.lines[0].itemNum, QStringLiteral("A1"));
    EXPECT_EQ(q.lines[0].description, QStringLiteral("Item A1"));
    // The line keeps the 80.00 each as given, before the margin is added.
    EXPECT_EQ(storedRow(1).first(), QStringLiteral("A1|80.00|3"));
    // Money is stored in ten-thousandths. 80.00 plus 25 % is 100.00, times 3 is 300.00, and 10.00
    // shipping makes 310.00, stored as 3100000. The profit of 60.00 is the margin's part alone.
    EXPECT_EQ(value(QStringLiteral("SELECT Shipping || '/' || total || '/' || Profit || '/' || Margin FROM quotes"))
                  .toString(),
              QStringLiteral("100000/3100000/600000/25"));
}

TEST_F(SaveSequence, EmptyMarginIsStoredAsZero)
{
    // Blanks trim to an empty text, which counts as a margin of 0 and not as a bad number.
    m_values.margin = QStringLiteral("  ");
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Hide);
    EXPECT_EQ(state.currentQuote.margin, QStringLiteral("0"));
}

TEST_F(SaveSequence, NothingToSave)
{
    m_values.lines.clear();
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Stay);
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Nothing in quote to save.")});
    EXPECT_EQ(messenger.beeps, 1);
    EXPECT_FALSE(state.currentQuote.saved);
}

TEST_F(SaveSequence, MissingItemsWarningCanBeCancelledOrAccepted)
{
    state.currentQuote.itemsMissing = true;
    // The answer is queued before run asks for it. Cancel ends the run before a row is written,
    // and the same values can then be run again.
    messenger.answer(MsgAnswer::Cancel);
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Stay);
    EXPECT_EQ(messenger.shown.last().title, QStringLiteral("WARNING"));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Missing items(s) will NOT be saved"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toInt(), 0);

    messenger.answer(MsgAnswer::Ok);
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Hide);
    EXPECT_FALSE(state.currentQuote.itemsMissing);
}

TEST_F(SaveSequence, FailedSaveOffersRetriesUntilTheUserGivesUp)
{
    // With isNew false the save looks for an existing quote 77 and finds none, so both attempts
    // fail alike. Each attempt uses two queued answers, one for the error and one for the
    // question; Yes repeats the save and No ends it with Close.
    state.currentQuote.isNew = false;
    state.currentQuote.quoteNum = QStringLiteral("77");  // deleted meanwhile
    messenger.answer(MsgAnswer::Ok);   // the not-found message
    messenger.answer(MsgAnswer::Yes);  // try again
    messenger.answer(MsgAnswer::Ok);
    messenger.answer(MsgAnswer::No);
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Close);
    EXPECT_FALSE(state.currentQuote.saved);
    const QStringList expected{QStringLiteral("Quote not found, possibly deleted:  :: "), QStringLiteral("Try to save again"),
                               QStringLiteral("Quote not found, possibly deleted:  :: "), QStringLiteral("Try to save again")};
    EXPECT_EQ(messenger.texts(), expected);
    EXPECT_EQ(messenger.shown.last().title, QStringLiteral("SAVE ERROR"));
}

} // namespace

namespace {

struct BadText {
    const char *name;
    const char *qty, *each, *margin, *shipping;
    const char *message;
};

class SaveRefuses : public SaveSequence, public ::testing::WithParamInterface<BadText> {};

TEST_P(SaveRefuses, TextsThatGotPastTheBoxesAndFailedCalculations)
{
    const BadText &c = GetParam();
    QuoteLine l{QStringLiteral("Hardware"), QStringLiteral(" A1 "), QStringLiteral("Item A1")};
    // A bad quantity or price ends here, so run is not called and the row's margin and shipping go
    // unused. Rows with an acceptable line go on to run, which has to refuse them itself.
    if (const auto refused = QuoteLines::lineFromTexts(QString::fromLatin1(c.qty), QString::fromLatin1(c.each), l)) {
        words.refuse(*refused);  // a line's texts are refused where the editor is given them
    } else {
        m_values.lines.clear();
        m_values.lines.add(l);
        m_values.margin = QString::fromLatin1(c.margin);
        m_values.shipCost = QString::fromLatin1(c.shipping);
        EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Stay);
    }
    EXPECT_EQ(messenger.lastText(), QString::fromLatin1(c.message));
    EXPECT_FALSE(state.currentQuote.saved);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toInt(), 0);
}

// 40000 is a well-formed whole number, so its row expects the calculation's error and not a
// parsing message.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaveRefuses,
    ::testing::Values(
        BadText{"NegativeQuantity", "-5", "80.00", "25", "", "The quantity of item A1 is not a whole number: \"-5\""},
        BadText{"QuantityWithLetters", "12ab", "80.00", "25", "", "The quantity of item A1 is not a whole number: \"12ab\""},
        BadText{"PriceWithASign", "3", "+80", "25", "", "The price of item A1 is not a number: \"+80\""},
        BadText{"MarginNotANumber", "3", "80.00", "2x", "", "The margin is not a number: \"2x\""},
        BadText{"NegativeShipping", "3", "80.00", "25", "-10", "The shipping cost is not a number: \"-10\""},
        BadText{"QuantityPastTheRange", "40000", "80.00", "25", "", "Calculation error:Overflow"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaveSequence, StoredFiguresAreRepricedWhateverTheLabelsShowed)
{
    // 80.00 x 3 at 25 % with 10 shipping, taxed at 6 %: 300.00 + 10.00 + 18.60.
    TaxRate::fromPercent(6, &state.adminInfo.taxRate);
    // The tax falls on goods and shipping together: 6 % of 310.00 is 18.60, where 300.00 alone
    // would give 18.00. Profit stays at 60.00 with or without tax.
    m_values.taxable = true;
    EXPECT_EQ(m_sequence.run(m_values), QuoteSaveSequence::Outcome::Hide);
    EXPECT_EQ(value(QStringLiteral("SELECT SubTotal || '/' || tax || '/' || total || '/' || Profit FROM quotes"))
                  .toString(),
              QStringLiteral("3000000/186000/3286000/600000"));
}

} // namespace
