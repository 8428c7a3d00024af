/*
 * Runs the pricing routines on hand-worked quotes and compares the result, flattened to one line
 * of text, with an expected string. A case goes either straight through Pricing::calcTotals and
 * render, or through renderOverride, which prices the lines, tries a typed Sub Total and, when
 * that yields a margin, prices them again. Figures that were not set are left out of the text, so
 * a string also shows how far a calculation got before an error. The tests at the end cover the
 * margin factor and the number conversions alone, also under a German default locale.
 */
#include "core/quotes/pricing.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Costs 240.00 in all; at a margin of 25 each unit sells for 100.00, so the cases expect a Sub
// Total of 300.00 and a profit of 60.00.
const PriceLine goods80x3{QStringLiteral("Hardware"), QStringLiteral("80.00"), QStringLiteral("3")};
const PriceLine service50{QStringLiteral("Service"), QStringLiteral("50.00"), QStringLiteral("1")};
const PriceLine goods200{QStringLiteral("Hardware"), QStringLiteral("200.00"), QStringLiteral("1")};

// The rate is in thousandths of a percent, so 6000 is 6 %: with 10 shipping on a Sub Total of
// 300.00 the tax is 310.00 * 0.06 = 18.60.
PriceTerms terms(const char *margin, const char *shipping = "", bool taxable = false, qint64 rateThousandths = 0)
{
    TaxRate rate;
    TaxRate::fromThousandths(rateThousandths, &rate);
    return PriceTerms{QString::fromLatin1(shipping), QString::fromLatin1(margin), taxable, rate};
}

QString render(const Totals &t)
{
    if (t.cleared)
        return QStringLiteral("cleared");
    QStringList parts;
    // Pointers to the optionals let the loop skip a figure that was not set. The order here is the
    // one the expected strings rely on.
    const std::pair<const char *, const std::optional<Currency> *> figures[] = {
        {"std", &t.stdCost}, {"profit", &t.profit}, {"sub", &t.subTotal}, {"tax", &t.tax}, {"total", &t.total}};
    for (const auto &[label, value] : figures) {
        if (*value)
            parts << QStringLiteral("%1 %2").arg(QLatin1String(label), (*value)->format());
    }
    // The error follows the figures that were reached: a margin of 1.2.3 still shows the standard
    // cost, which is known before the margin is read.
    if (!t.ok())
        parts << QStringLiteral("error ") + t.error;
    return parts.join(QStringLiteral(" | "));
}

// The override as the editor runs it: a new margin goes into the box and the
// figures are recalculated.
QString renderOverride(const std::vector<PriceLine> &lines, const PriceTerms &in, const QString &typed)
{
    const Totals before = Pricing::calcTotals(lines, in);
    const SubTotalOverride o =
        Pricing::overrideSubTotal(before.stdCost.value_or(Currency()).format(), typed, in);
    switch (o.kind) {
    case SubTotalOverride::Kind::Refused:
        return QStringLiteral("refused");
    case SubTotalOverride::Kind::BelowCost:
        return QStringLiteral("below cost");
    // This kind must come with all four figures set, as they are dereferenced here. It is the
    // outcome for an empty margin: 320 typed over a cost of 290.00 leaves 30.00 profit.
    case SubTotalOverride::Kind::Figures:
        return QStringLiteral("tax %1 | sub %2 | total %3 | profit %4")
            .arg(o.figures.tax->format(), o.figures.subTotal->format(), o.figures.total->format(),
                 o.figures.profit->format());
    // Only a margin comes back, so the lines are priced again with it, and the Sub Total need not
    // be the typed one: 348 over a cost of 290.00 gives margin 20.0, but only the 240.00 of goods
    // is marked up, to 288.00, and with 50.00 of service that makes 338.00.
    case SubTotalOverride::Kind::NewMargin: {
        PriceTerms after = in;
        after.margin = o.margin;
        return QStringLiteral("margin %1 => %2").arg(o.margin, render(Pricing::calcTotals(lines, after)));
    }
    case SubTotalOverride::Kind::Failed:
        return render(o.figures);
    }
    return {};
}

struct PricingCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<PriceLine> lines;
    PriceTerms terms;
    const char *typedSubTotal;  ///< non-null: run the override with this text
    const char *expected;
};

class PricingExamples : public ::testing::TestWithParam<PricingCase> {};

TEST_P(PricingExamples, GiveTheFiguresTheEditorShows)
{
    const PricingCase &c = GetParam();
    const QString got = c.typedSubTotal ? renderOverride(c.lines, c.terms, QString::fromLatin1(c.typedSubTotal))
                                        : render(Pricing::calcTotals(c.lines, c.terms));
    EXPECT_EQ(got.toStdString(), c.expected);
}

// The line constants used here must stay defined above, since such objects are initialised in
// order of definition. Some amounts are chosen to tell rules apart: quantities 2.5 and 3.5 become
// 2 and 4, giving 2.00 + 40.00 = 42.00 where rounding halves up would give 43.00; 12.345 % makes a
// factor of 1.1235, hence 112.35; and 1000 over a cost of 200.00 would need 400 %, so the cap of
// 99 gives 398.00.
const PricingCase pricingCases[] = {
    {"NoLines", {}, terms("25"), nullptr, "cleared"},
    {"OneGoodsLineMargin25", {goods80x3}, terms("25"), nullptr,
     "std 240.00 | profit 60.00 | sub 300.00 | tax 0.00 | total 300.00"},
    {"ServiceLineAtCostWithoutProfit", {goods80x3, service50}, terms("25"), nullptr,
     "std 290.00 | profit 60.00 | sub 350.00 | tax 0.00 | total 350.00"},
    {"TaxOnSubtotalAndShipping", {goods80x3}, terms("25", "10", true, 6000), nullptr,
     "std 240.00 | profit 60.00 | sub 300.00 | tax 18.60 | total 328.60"},
    {"UntickedTaxIgnoresTheRate", {goods80x3}, terms("25", "10", false, 6000), nullptr,
     "std 240.00 | profit 60.00 | sub 300.00 | tax 0.00 | total 310.00"},
    {"OnlyServiceLinesWhateverTheMargin", {service50, {QStringLiteral("Service"), QStringLiteral("25.50"), QStringLiteral("2")}},
     terms("40"), nullptr, "std 101.00 | profit 0.00 | sub 101.00 | tax 0.00 | total 101.00"},
    {"EmptyMargin", {goods80x3}, terms(""), nullptr, "std 240.00 | profit 0.00 | sub 240.00 | tax 0.00 | total 240.00"},
    {"ZeroMarginSameAsEmpty", {goods80x3}, terms("0"), nullptr,
     "std 240.00 | profit 0.00 | sub 240.00 | tax 0.00 | total 240.00"},
    {"QuantityLeadingDigitsOnly", {{QStringLiteral("Hardware"), QStringLiteral("1.00"), QStringLiteral("12abc")}}, terms(""),
     nullptr, "std 12.00 | profit 0.00 | sub 12.00 | tax 0.00 | total 12.00"},
    {"EmptyQuantityCountsZero", {{QStringLiteral("Hardware"), QStringLiteral("9.99"), QString()}, service50}, terms("10"),
     nullptr, "std 50.00 | profit 0.00 | sub 50.00 | tax 0.00 | total 50.00"},
    {"QuantityRoundsHalfToEven", {{QStringLiteral("Hardware"), QStringLiteral("1.00"), QStringLiteral("2.5")},
                                  {QStringLiteral("Hardware"), QStringLiteral("10.00"), QStringLiteral("3.5")}},
     terms(""), nullptr, "std 42.00 | profit 0.00 | sub 42.00 | tax 0.00 | total 42.00"},
    {"QuantityAbove32767StopsBeforeAnyFigure", {goods80x3, {QStringLiteral("Hardware"), QStringLiteral("1.00"), QStringLiteral("32768")}},
     terms("25"), nullptr, "error Overflow"},
    {"PriceNotANumber", {{QStringLiteral("Hardware"), QStringLiteral("."), QStringLiteral("1")}}, terms(""), nullptr,
     "error Type mismatch"},
    {"BadMarginKeepsTheStdCost", {goods80x3}, terms("1.2.3"), nullptr, "std 240.00 | error Type mismatch"},
    {"MarginFactorRoundedToFourDecimals", {{QStringLiteral("Hardware"), QStringLiteral("100.00"), QStringLiteral("1")}},
     terms("12.345"), nullptr, "std 100.00 | profit 12.35 | sub 112.35 | tax 0.00 | total 112.35"},
    {"OverrideWithoutMarginUsesTheTypedSubtotal", {goods80x3, service50}, terms(""), "320",
     "tax 0.00 | sub 320.00 | total 320.00 | profit 30.00"},
    {"OverrideWithoutMarginTaxesTypedPlusShipping", {goods80x3, service50}, terms("", "10", true, 6000), "320",
     "tax 19.80 | sub 320.00 | total 349.80 | profit 30.00"},
    {"OverrideBelowCostWithMarginRefused", {goods200}, terms("10"), "150", "below cost"},
    {"OverrideDerivesTheMargin", {goods200}, terms("10"), "250",
     "margin 25.0 => std 200.00 | profit 50.00 | sub 250.00 | tax 0.00 | total 250.00"},
    {"OverrideMarginFromStdCostLeavesServiceUnmarked", {goods80x3, service50}, terms("10"), "348",
     "margin 20.0 => std 290.00 | profit 48.00 | sub 338.00 | tax 0.00 | total 338.00"},
    {"OverrideMarginCappedAt99", {goods200}, terms("10"), "1000",
     "margin 99.0 => std 200.00 | profit 198.00 | sub 398.00 | tax 0.00 | total 398.00"},
    {"OverrideWithZeroStdCostRefused", {}, terms(""), "100", "refused"},
    {"OverrideTypedTextNotANumber", {goods200}, terms(""), ".", "error Type mismatch"},
};

INSTANTIATE_TEST_SUITE_P(Quotes, PricingExamples, ::testing::ValuesIn(pricingCases),
                         [](const ::testing::TestParamInfo<PricingCase> &info) { return std::string(info.param.name); });

TEST(Pricing, MarginFactorIsOneForZeroAndAMarkUpOtherwise)
{
    EXPECT_EQ(Pricing::marginFactor(0.0f), 1.0f);
    // 1.25 is exact in binary and can be compared directly; 1.1 is not, so the next check goes
    // through Currency, whose four decimals drop the float's excess digits.
    EXPECT_EQ(Pricing::marginFactor(25.0f), 1.25f);
    EXPECT_EQ(Currency::fromDouble(Pricing::marginFactor(10.0f)).toPlainText(), QStringLiteral("1.1"));
}

TEST(Pricing, MarginDisplayHasOneToThreeDecimals)
{
    const std::pair<float, const char *> cases[] = {
        {12.0f, "12.0"}, {12.3456f, "12.346"}, {12.25f, "12.25"}, {0.5f, "0.5"}, {99.0f, "99.0"}, {0.0f, "0.0"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(Pricing::formatMargin(value).toStdString(), text) << value;
}

TEST(Pricing, MarginTextIsStrictAndEmptyMeansZero)
{
    EXPECT_EQ(Pricing::parseMargin(QString()), 0.0f);
    EXPECT_EQ(Pricing::parseMargin(QStringLiteral(" 12.5 ")), 12.5f);
    EXPECT_EQ(Pricing::parseMargin(QStringLiteral("0.")), 0.0f);
    // Unlike a quantity, where 12abc counts as 12, a margin must be a number to its last
    // character. A lone point has no digit and is refused, while 0. is taken.
    for (const char *bad : {"abc", "1.2.3", "12abc", ".", "1e3"})
        EXPECT_THROW(Pricing::parseMargin(QString::fromLatin1(bad)), NumberError) << bad;
}

TEST(Pricing, QuantityBoundsOfTheSixteenBitRange)
{
    EXPECT_EQ(Pricing::parseQuantity(QStringLiteral("32767")), 32767);
    EXPECT_EQ(Pricing::parseQuantity(QStringLiteral(" -3")), -3);
    EXPECT_EQ(Pricing::parseQuantity(QStringLiteral("abc")), 0);
    EXPECT_THROW(Pricing::parseQuantity(QStringLiteral("32768")), NumberError);
    // Too large for 64 bits as well, and must still be reported as an error, not wrapped or
    // counted as zero like abc.
    EXPECT_THROW(Pricing::parseQuantity(QStringLiteral("99999999999999999999")), NumberError);
}

TEST(Pricing, ConversionsIgnoreTheLocale)
{
    // A default-built QLocale copies the current default, kept here to be put back at the end; the
    // setting is process-wide and would otherwise carry into later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Pricing::parseMargin(QStringLiteral("12.5")), 12.5f);
    EXPECT_THROW(Pricing::parseMargin(QStringLiteral("12,5")), NumberError);
    EXPECT_EQ(Pricing::parseQuantity(QStringLiteral("2.5")), 2);
    EXPECT_EQ(Pricing::formatMargin(12.5f), QStringLiteral("12.5"));
    QLocale::setDefault(before);
}

} // namespace
