#include "core/common/currency.h"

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
    ParseCase{"0.00025", 2}, ParseCase{"1.23456", 12346}, ParseCase{"922337203685477.5807", std::numeric_limits<qint64>::max()}),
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
