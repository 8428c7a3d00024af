// The tax rate in thousandths of a percent: its text both ways, and the tax on an
// amount checked against a model of its own, written from the rule (the amount
// times the rate, rounded once to whole cents, halves away from zero) in plain
// integers, on generated amounts that include every kind of rounding tie.
#include "core/common/taxrate.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using i128 = __int128;

TEST(TaxRate, TextBothWays)
{
    struct Case {
        const char *text;
        qint64 thousandths;  ///< -1: refused
        const char *formatted;
    } cases[] = {
        {"7", 7000, "7"},
        {"8.25", 8250, "8.25"},
        {"7.375", 7375, "7.375"},
        {" 7.375 ", 7375, "7.375"},
        {"7.", 7000, "7"},
        {".5", 500, "0.5"},
        {"0.001", 1, "0.001"},
        {"30", 30000, "30"},
        {"100", 100000, "100"},
        {"100.000", 100000, "100"},
        {"007.250", 7250, "7.25"},
        {"0", 0, "0"},
        {"100.001", -1, ""},
        {"7.3755", -1, ""},  // a fourth decimal is not a rate the file can hold
        {"-1", -1, ""},
        {"+7", -1, ""},
        {"7,5", -1, ""},
        {"1.2.3", -1, ""},
        {"", -1, ""},
        {".", -1, ""},
        {"7 %", -1, ""},
        {"99999999999999999999999", -1, ""},
    };
    for (const Case &c : cases) {
        TaxRate rate;
        const bool ok = TaxRate::parse(QString::fromLatin1(c.text), &rate);
        EXPECT_EQ(ok, c.thousandths >= 0) << c.text;
        if (!ok)
            continue;
        EXPECT_EQ(rate.thousandths(), c.thousandths) << c.text;
        EXPECT_EQ(rate.format(), QString::fromLatin1(c.formatted)) << c.text;
    }
    TaxRate rate;
    EXPECT_FALSE(TaxRate::fromThousandths(100001, &rate));
    EXPECT_FALSE(TaxRate::fromThousandths(-1, &rate));
    EXPECT_FALSE(TaxRate::fromPercent(101, &rate));
    ASSERT_TRUE(TaxRate::fromPercent(25, &rate));
    EXPECT_EQ(rate.thousandths(), 25000);
    // The whole percent kept beside the rate for older readers: the nearest, halves up.
    for (const auto &[thousandths, percent] : {std::pair{7375, 7}, {7500, 8}, {7499, 7}, {0, 0}, {100000, 100}}) {
        ASSERT_TRUE(TaxRate::fromThousandths(thousandths, &rate));
        EXPECT_EQ(rate.nearestPercent(), percent) << thousandths;
    }
}

/// The model: tax in ten-thousandths of a currency unit, from an amount in the same.
qint64 modelTax(qint64 amountRaw, qint64 thousandths)
{
    // tax = amount × t / 100,000; in cents from ten-thousandths: amount × t / 10,000,000.
    const i128 num = i128(amountRaw) * thousandths;
    const i128 den = i128(100000) * 100;
    const bool negative = num < 0;
    const i128 a = negative ? -num : num;
    i128 cents = a / den;
    if ((a % den) * 2 >= den)
        ++cents;
    return qint64(negative ? -cents : cents) * 100;
}

TEST(TaxRate, TaxOnAnAmountAgreesWithTheModelAtEveryRateIncludingTies)
{
    std::mt19937 rng(20261225);
    const qint64 rates[] = {7375, 8250, 7000, 1, 99999, 100000, 12500, 6125, 0};
    int ties = 0;
    int checked = 0;
    for (const qint64 t : rates) {
        TaxRate rate;
        ASSERT_TRUE(TaxRate::fromThousandths(t, &rate));
        // Every whole-cent amount up to 100.00, where the ties of each rate come round,
        // then large and sub-cent amounts.
        std::vector<qint64> amounts;
        for (qint64 cents = -2000; cents <= 10000; ++cents)
            amounts.push_back(cents * 100);
        for (int k = 0; k < 3000; ++k) {
            amounts.push_back(qint64(rng() % 100000000u) * 100);                 // up to 1,000,000.00
            amounts.push_back(qint64(rng()) * 1000 + qint64(rng() % 10000u));   // any ten-thousandths
        }
        amounts.push_back(922337203685477LL * 10000);  // the largest whole amount the type holds
        for (const qint64 raw : amounts) {
            const Currency got = rate.taxOn(Currency::fromRaw(raw));
            ASSERT_EQ(got.raw(), modelTax(raw, t)) << "amount raw " << raw << " at " << t;
            ASSERT_EQ(got.raw() % 100, 0);
            if (raw % 100 == 0 && (i128(raw / 100) * t) % 100000 == 50000)
                ++ties;
            ++checked;
        }
    }
    // The worked figures: 100.00 at 7.375 % is 7.375, a tie that rounds up to 7.38.
    TaxRate rate;
    ASSERT_TRUE(TaxRate::parse(QStringLiteral("7.375"), &rate));
    EXPECT_EQ(rate.taxOn(Currency::parse(QStringLiteral("100.00"))).format(), QStringLiteral("7.38"));
    EXPECT_EQ(rate.taxOn(Currency::parse(QStringLiteral("-100.00"))).format(), QStringLiteral("-7.38"));
    ASSERT_TRUE(TaxRate::parse(QStringLiteral("8.25"), &rate));
    EXPECT_EQ(rate.taxOn(Currency::parse(QStringLiteral("310.00"))).format(), QStringLiteral("25.58"));  // 25.575
    EXPECT_EQ(rate.taxOn(Currency::parse(QStringLiteral("10.00"))).format(), QStringLiteral("0.83"));    // 0.825
    // The generated amounts must reach the half-cent ties the rounding rule decides.
    EXPECT_GT(ties, 500);
    EXPECT_GT(checked, 100000);
}

} // namespace
