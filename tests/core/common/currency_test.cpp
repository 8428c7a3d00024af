#include "core/common/currency.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cctype>
#include <limits>
#include <string>

namespace {

struct ParseCase {
    const char *text;
    qint64 raw;
};

class CurrencyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, ReadsTextExactlyOrRoundsToFourDecimalsTiesToEven)
{
    EXPECT_EQ(Currency::parse(QString::fromLatin1(GetParam().text)).raw(), GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(Table, CurrencyParse, ::testing::Values(
    ParseCase{"0", 0}, ParseCase{"12.5", 125000}, ParseCase{" 80.00 ", 800000}, ParseCase{"-3.25", -32500},
    ParseCase{".5", 5000}, ParseCase{"7.", 70000}, ParseCase{"0.00005", 0}, ParseCase{"0.00015", 2},
    ParseCase{"0.00025", 2}, ParseCase{"1.23456", 12346}, ParseCase{"922337203685477.5807", std::numeric_limits<qint64>::max()},
    ParseCase{"1.00005000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 10001},
    ParseCase{"0.000049999999999999999999999999999999999999999999", 0}, ParseCase{"00000000000000000000000000012.5", 125000}),
    [](const ::testing::TestParamInfo<ParseCase> &info) {
        std::string name;
        for (const char *c = info.param.text; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : (*c == '.' ? 'p' : (*c == '-' ? 'm' : '_'));
        return "t" + std::to_string(info.index) + "_" + name;
    });

TEST(Currency, RejectsTextThatIsNotANumber)
{
    for (const char *bad : {"", ".", "abc", "1.2.3", "12x", "- 1", "1 2"})
        EXPECT_THROW(Currency::parse(QString::fromLatin1(bad)), NumberError) << bad;
}

TEST(Currency, NumbersPastTheRangeAreAnErrorNotACrash)
{
    for (const char *big : {"922337203685477.5808", "123456789012345678901234567", "99999999999999999999999999999999999999999999"}) {
        Currency c;
        QString error;
        EXPECT_FALSE(Currency::tryParse(QString::fromLatin1(big), &c, &error)) << big;
        EXPECT_EQ(error, QStringLiteral("Overflow")) << big;
        EXPECT_FALSE(Currency::tryParseLeading(QString::fromLatin1(big) + QStringLiteral("|3"), &c, &error)) << big;
    }
    Currency c;
    QString error;
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("12ab"), &c, &error));
    EXPECT_EQ(error, QStringLiteral("Type mismatch"));
}

TEST(Currency, CentsRoundHalvesAwayFromZeroOnce)
{
    struct { qint64 raw; qint64 cents; } cases[] = {{150, 200}, {149, 100}, {-150, -200}, {250, 300}, {12345, 12300}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).cents().raw(), c.cents) << c.raw;
    // 0.0149 x 1 straight to cents is 0.01; through four decimals first it would still be 0.01,
    // but 12.34495 x 1.0000 must not become 12.35 by rounding twice.
    EXPECT_EQ(Currency::fromRaw(123449).timesToCents(Currency::fromRaw(10000)).raw(), 123400);
    EXPECT_EQ(Currency::fromRaw(100).timesToCents(Currency::fromRaw(15000)).raw(), 200);
    EXPECT_EQ(Currency::fromRaw(125000).formatPrice(), QStringLiteral("12.50"));
    EXPECT_EQ(Currency::fromRaw(123450).formatPrice(), QStringLiteral("12.345"));
}

TEST(Currency, DisplayGroupsThousandsTheLocalesWay)
{
    const QLocale c = QLocale::c(), us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
                  ch(QLocale::German, QLocale::Switzerland);
    struct {
        qint64 raw;
        int decimals;
        const QLocale *locale;
        QString shown;
    } cases[] = {
        {0, 2, &c, QStringLiteral("0.00")},
        {515000, 2, &c, QStringLiteral("51.50")},
        {12345678900, 2, &c, QStringLiteral("1,234,567.89")},
        {-12345678900, 2, &us, QStringLiteral("-1,234,567.89")},
        {-51, 2, &us, QStringLiteral("-0.01")},
        {-50, 2, &us, QStringLiteral("0.00")},  // a half cent rounds to even: no "-0.00"
        {9999950, 2, &us, QStringLiteral("1,000.00")},
        {12345678900, 2, &de, QStringLiteral("1.234.567,89")},
        {123450, 4, &us, QStringLiteral("12.345")},
        {125000, 4, &us, QStringLiteral("12.50")},
        {10001234, 4, &de, QStringLiteral("1.000,1234")},
        {std::numeric_limits<qint64>::min(), 2, &c, QStringLiteral("-922,337,203,685,477.58")},
    };
    for (const auto &k : cases)
        EXPECT_EQ(Currency::fromRaw(k.raw).display(*k.locale, k.decimals), k.shown) << k.raw;
    // The Swiss separator is the locale's own, not a comma.
    EXPECT_EQ(Currency::fromUnits(1234).display(ch), QStringLiteral("1") + ch.groupSeparator() + QStringLiteral("234.00"));
}

TEST(Currency, LeadingNumericPartIgnoresTheRest)
{
    EXPECT_EQ(Currency::parseLeading(QStringLiteral("12.50abc")).raw(), 125000);
    EXPECT_EQ(Currency::parseLeading(QStringLiteral("x")).raw(), 0);
    EXPECT_EQ(Currency::parseLeading(QString()).raw(), 0);
}

TEST(Currency, ArithmeticIsExactAndOverflowIsAnError)
{
    const Currency a = Currency::parse(QStringLiteral("0.1"));
    EXPECT_EQ((a + a + a).raw(), 3000);
    EXPECT_EQ((Currency::parse(QStringLiteral("80")) * 3).format(), QStringLiteral("240.00"));
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + Currency::fromRaw(1), NumberError);
    EXPECT_THROW(max * 2, NumberError);
    EXPECT_THROW(-Currency::fromRaw(std::numeric_limits<qint64>::min()), NumberError);
}

TEST(Currency, ProductOfAmountsRoundsToFourDecimals)
{
    // 306.00 * 0.06 = 18.36; 0.0001 * 0.5 = 0.00005 -> 0 (tie to even)
    EXPECT_EQ((Currency::parse(QStringLiteral("310")) * Currency::parse(QStringLiteral("0.06"))).format(),
              QStringLiteral("18.60"));
    EXPECT_EQ((Currency::fromRaw(1) * Currency::parse(QStringLiteral("0.5"))).raw(), 0);
    EXPECT_EQ((Currency::fromRaw(3) * Currency::parse(QStringLiteral("0.5"))).raw(), 2);
}

TEST(Currency, DisplayFormsHaveTwoDecimalsAndALeadingMinus)
{
    struct { qint64 raw; const char *text; } cases[] = {
        {0, "0.00"}, {5000, "0.50"}, {-5000, "-0.50"}, {12345678, "1234.57"}, {125, "0.01"},
        {150, "0.02"}, {-49, "0.00"}, {1000000000000LL, "100000000.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).format(), QString::fromLatin1(c.text)) << c.raw;
    EXPECT_EQ(Currency::fromRaw(105000).toPlainText(), QStringLiteral("10.5"));
    EXPECT_EQ(Currency::fromRaw(100000).toPlainText(), QStringLiteral("10"));
}

TEST(Currency, FromDoubleRoundsToFourDecimals)
{
    EXPECT_EQ(Currency::fromDouble(double(1.25f)).raw(), 12500);
    EXPECT_EQ(Currency::fromDouble(double(1.1f)).raw(), 11000);
    EXPECT_THROW(Currency::fromDouble(1e300), NumberError);
}

} // namespace
