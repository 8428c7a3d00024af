/*
 * Checks the list of lines a quote is edited in: where a new line goes, the limit of 25, repricing
 * by the adjustment, the totals, the way from a QuoteRec and back, and which typed texts are
 * accepted. Lines built by line() take their texts through QuoteLines::lineFromTexts, like typed
 * input, and are then added to a fresh QuoteLines. The case tables each feed one parameterised
 * test, and the case name ends the test name, so names must be unique within a table.
 */
#include "core/quotes/pricing.h"
#include "core/quotes/quotelines.h"
#include "core/quotes/quotesavesequence.h"
#include "support/quotelinetexts.h"

#include <gtest/gtest.h>

namespace {

// Category and position are set independently, so a caller wanting a consistent line passes both.
// lineFromTexts takes the quantity before the price, the reverse of this parameter list, and fills
// both into the line; a refusal is recorded as a failure.
QuoteLine line(const char *item, int position, const char *each = "10.00", const char *qty = "1",
               const char *category = "Hardware")
{
    QuoteLine l;
    l.itemNum = QString::fromLatin1(item);
    l.category = QString::fromLatin1(category);
    l.description = QStringLiteral("Item ") + l.itemNum;
    l.categoryPosition = position;
    EXPECT_FALSE(QuoteLines::lineFromTexts(QString::fromLatin1(qty), QString::fromLatin1(each), l));
    return l;
}

QStringList items(const QuoteLines &lines)
{
    QStringList out;
    for (const QuoteLine &l : lines.lines())
        out << l.itemNum;
    return out;
}

struct OrderCase {
    const char *name;
    std::vector<int> positions;  ///< category position of each line as added, named A, B, C, ...
    const char *order;           ///< the lines top to bottom
    // The index at the moment of adding, not the final one: in BetweenTwoCategories C goes to 1,
    // then D also goes to 1 and pushes C to 2.
    std::vector<int> at;         ///< where each one went
};

class LineOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LineOrder, ANewLineGoesAfterItsCategoryAndBeforeALaterOne)
{
    const OrderCase &c = GetParam();
    QuoteLines lines;
    std::vector<int> at;
    for (size_t k = 0; k < c.positions.size(); ++k) {
        // Held in a variable so that constData() stays valid for the call. One letter per line
        // lets the joined items be compared as a single word.
        const QByteArray name(1, char('A' + k));
        at.push_back(lines.add(line(name.constData(), c.positions[k])));
    }
    EXPECT_EQ(items(lines).join(QString()), QString::fromLatin1(c.order));
    EXPECT_EQ(at, c.at);
}

INSTANTIATE_TEST_SUITE_P(
    QuoteLines, LineOrder,
    ::testing::Values(OrderCase{"InCategoryOrder", {0, 1, 2}, "ABC", {0, 1, 2}},
                      OrderCase{"ALaterCategoryFirst", {2, 0}, "BA", {0, 0}},
                      OrderCase{"SameCategoryKeepsTheOrderAdded", {1, 1, 1}, "ABC", {0, 1, 2}},
                      OrderCase{"BetweenTwoCategories", {0, 2, 1, 0}, "ADCB", {0, 1, 1, 1}},
                      OrderCase{"AfterTheLastOfItsOwn", {3, 1, 3, 1}, "BDAC", {0, 0, 2, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuoteLinesRules, TwentyFiveLinesAtMostAndTheFullQuoteChangesNothing)
{
    QuoteLines lines;
    for (int k = 0; k < QuoteLines::MaxLines; ++k) {
        EXPECT_FALSE(lines.isFull()) << k;
        EXPECT_GE(lines.add(line("X", k % 3)), 0) << k;
    }
    EXPECT_TRUE(lines.isFull());
    EXPECT_EQ(lines.add(line("LAST", 0)), -1);
    // The literal pins the limit itself; the loop above would simply follow a changed MaxLines.
    EXPECT_EQ(lines.count(), 25);
    EXPECT_FALSE(items(lines).contains(QStringLiteral("LAST")));
    lines.remove(0);
    EXPECT_FALSE(lines.isFull());
    // Position 9 is above the 0 to 2 used so far, so the line goes last, after the 24 that are
    // left: index 24.
    EXPECT_EQ(lines.add(line("LAST", 9)), 24);
}

struct RepriceCase {
    const char *name;
    const char *each;
    const char *adjustment;  ///< nullptr: the Adj. column is empty
    QuoteLines::Reprice result;
    const char *eachAfter;
    bool adjustmentLeft;
};

class Reprice : public ::testing::TestWithParam<RepriceCase> {};

TEST_P(Reprice, TheAdjustmentMovesThePriceToTheCurrentCostInCents)
{
    const RepriceCase &c = GetParam();
    QuoteLines lines;
    QuoteLine l = line("A1", 0, c.each);
    if (c.adjustment)
        l.adjustment = Currency::parse(QString::fromLatin1(c.adjustment));
    lines.add(l);
    QString error;
    EXPECT_EQ(lines.reprice(0, &error), c.result);
    // The price is held both as text and as a value, and the two have to move together. A repriced
    // text has two decimals, while an untouched 9.5 stays as typed.
    EXPECT_EQ(lines.at(0).eachText, QString::fromLatin1(c.eachAfter));
    EXPECT_EQ(lines.at(0).each, Currency::parse(QString::fromLatin1(c.eachAfter)));
    EXPECT_EQ(lines.at(0).adjustment.has_value(), c.adjustmentLeft);
    EXPECT_EQ(error, c.result == QuoteLines::Reprice::Failed ? QStringLiteral("Overflow") : QString());
}

// 8.1234 + 0.01 is 8.1334 and comes out as 8.13. An adjustment of 0.00 moves nothing and stays in
// place. The last price is within a cent of the largest amount 64 bits hold in ten-thousandths,
// 922337203685477.5807, so adding 1.00 overflows and must leave both price and adjustment as they
// were.
INSTANTIATE_TEST_SUITE_P(
    QuoteLines, Reprice,
    ::testing::Values(RepriceCase{"CostRose", "8.00", "2.00", QuoteLines::Reprice::Repriced, "10.00", false},
                      RepriceCase{"CostFell", "9.5", "-1.25", QuoteLines::Reprice::Repriced, "8.25", false},
                      RepriceCase{"FourDecimalsComeOutInCents", "8.1234", "0.01", QuoteLines::Reprice::Repriced,
                                  "8.13", false},
                      RepriceCase{"NoAdjustment", "9.5", nullptr, QuoteLines::Reprice::NoAdjustment, "9.5", false},
                      RepriceCase{"AMoveBelowACent", "9.5", "0.00", QuoteLines::Reprice::NoAdjustment, "9.5", true},
                      RepriceCase{"PastTheLargestAmount", "922337203685477.58", "1.00", QuoteLines::Reprice::Failed,
                                  "922337203685477.58", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct TotalsCase {
    const char *name;
    std::vector<QuoteLine> lines;
    const char *margin;
    const char *stdCost, *subTotal, *profit;
};

class LineTotals : public ::testing::TestWithParam<TotalsCase> {};

// Worked apart from the code: goods are marked up by the margin and rounded to
// the cent each, service lines stay at cost, and Sub Total is the sum of the lines.
TEST_P(LineTotals, AreThePricingRoutinesOverTheLines)
{
    const TotalsCase &c = GetParam();
    QuoteLines lines;
    for (const QuoteLine &l : c.lines)
        lines.add(l);
    PriceTerms terms;
    terms.margin = QString::fromLatin1(c.margin);
    const Totals t = lines.totals(terms);
    // Ends the test on an error, since the figures dereferenced below may then be unset.
    ASSERT_TRUE(t.ok()) << t.error.toStdString();
    EXPECT_EQ(t.stdCost->format(), QString::fromLatin1(c.stdCost));
    EXPECT_EQ(t.subTotal->format(), QString::fromLatin1(c.subTotal));
    EXPECT_EQ(t.profit->format(), QString::fromLatin1(c.profit));
    Currency sum;
    for (const PricedLine &p : t.lines)
        sum += p.amount;
    EXPECT_EQ(sum, *t.subTotal);
}

// EachRoundedBeforeTheQuantity tells two orders apart: 0.99 at 10 % is 1.089, rounded to 1.09, and
// times 10 that is 10.90, while marking up the 9.90 as a whole would give 10.89. In
// PriceOfFourDecimals the cost of 2.001 is rounded to 2.00.
INSTANTIATE_TEST_SUITE_P(
    QuoteLines, LineTotals,
    ::testing::Values(TotalsCase{"GoodsMarkedUp", {line("A1", 0, "80.00", "3")}, "25", "240.00", "300.00", "60.00"},
                      TotalsCase{"ServiceAtCost",
                                 {line("A1", 0, "80.00", "3"), line("S1", 2, "40.00", "2", "Service")},
                                 "25", "320.00", "380.00", "60.00"},
                      TotalsCase{"EachRoundedBeforeTheQuantity", {line("B7", 1, "0.99", "10")}, "10", "9.90",
                                 "10.90", "1.00"},
                      TotalsCase{"PriceOfFourDecimals", {line("C1", 1, "1.0005", "2")}, "0", "2.00", "2.00",
                                 "0.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuoteLinesRules, TheQuoteRecordsLinesComeBackAsTheyWere)
{
    QuoteRec q;
    q.lines.push_back(QuoteLineTexts::line("A1", "9.5", "2", "Hardware", "Item A1"));
    q.lines.back().adjustment = Currency::parse(QStringLiteral("2.00"));
    q.lines.push_back(QuoteLineTexts::line("S1", "40.00", "1", "Service", "Item S1"));
    q.lines.back().categoryPosition = 2;
    // In the order QuoteLineTexts::texts gives them: category, description, item, price, quantity,
    // adjustment, category position. The price is expected as typed, 9.5, though its value equals
    // 9.50.
    const QStringList first{"Hardware", "Item A1", "A1", "9.5", "2", "2.00", "0"};
    const QStringList second{"Service", "Item S1", "S1", "40.00", "1", "", "2"};
    const QuoteLines lines = QuoteLines::fromQuote(q);
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.at(0).each, Currency::parse(QStringLiteral("9.50")));
    EXPECT_EQ(lines.at(0).quantity, 2);
    EXPECT_EQ(lines.at(1).categoryPosition, 2);
    EXPECT_FALSE(lines.at(1).adjustment.has_value());

    // A new record, so the lines it holds afterwards were put there by toQuote.
    QuoteRec back;
    lines.toQuote(back);
    ASSERT_EQ(back.lineCount(), 2);
    EXPECT_EQ(QuoteLineTexts::texts(back.lines[0]), first);
    EXPECT_EQ(QuoteLineTexts::texts(back.lines[1]), second);
}

struct TextCase {
    const char *name;
    const char *qty, *each;
    bool refused;
    // Looked at only when refused is true; accepted cases leave it at its default.
    TextRefusal::Box box;
};

class LineTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(LineTexts, AWholeQuantityAndAPlainPriceMakeALine)
{
    const TextCase &c = GetParam();
    QuoteLine l;
    // The blanks show that a refusal names the item trimmed.
    l.itemNum = QStringLiteral(" A1 ");
    const auto refused = QuoteLines::lineFromTexts(QString::fromLatin1(c.qty), QString::fromLatin1(c.each), l);
    ASSERT_EQ(refused.has_value(), c.refused);
    if (refused) {
        EXPECT_EQ(refused->box, c.box);
        EXPECT_EQ(refused->item, QStringLiteral("A1"));
    } else {
        EXPECT_EQ(l.eachText, QString::fromLatin1(c.each).trimmed());
        EXPECT_EQ(QString::number(l.quantity), QString::fromLatin1(c.qty).trimmed());
    }
}

// Stricter than the pricing routines, which take a quantity of -3 and count an empty one as zero:
// a negative or empty quantity is refused here, and so is a sign before the price. Blanks around a
// text are dropped.
INSTANTIATE_TEST_SUITE_P(
    QuoteLines, LineTexts,
    ::testing::Values(TextCase{"Plain", "3", "80.00", false, {}}, TextCase{"PriceAsTyped", "12", "9.5", false, {}},
                      TextCase{"BlanksAround", " 4 ", " 7 ", false, {}},
                      TextCase{"NegativeQuantity", "-5", "1.00", true, TextRefusal::Box::Quantity},
                      TextCase{"EmptyQuantity", "", "1.00", true, TextRefusal::Box::Quantity},
                      TextCase{"PriceWithASign", "1", "+80", true, TextRefusal::Box::Price},
                      TextCase{"PriceOfTwoPoints", "1", "1.2.3", true, TextRefusal::Box::Price}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
