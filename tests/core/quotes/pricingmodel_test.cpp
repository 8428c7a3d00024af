// The pricing rule checked against a model of its own: whole cents in plain
// integers, exact fractions for the margin factor, written from the rule and
// not from the code, on a few thousand generated quotes with rounding ties.
#include "core/common/taxrate.h"
#include "core/printing/moneytext.h"
#include "core/quotes/pricing.h"
#include "support/datatoolrun.h"
#include "support/pdftext.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

namespace {

using i128 = __int128;

// Rounds num/den (den > 0) to the nearest whole number, halves away from zero.
qint64 roundAway(i128 num, i128 den)
{
    const bool negative = num < 0;
    const i128 a = negative ? -num : num;
    i128 q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    return qint64(negative ? -q : q);
}

// Rounds num/den to the nearest whole number, halves to even.
qint64 roundEven(i128 num, i128 den)
{
    i128 q = num / den;
    const i128 r2 = (num % den) * 2;
    if (r2 > den || (r2 == den && q % 2 != 0))
        ++q;
    return qint64(q);
}

// The margin factor in ten-thousandths: 1 + margin / 100 in single precision,
// then exactly rounded to four decimals.
qint64 factorTenThousandths(const std::string &marginText)
{
    const float margin = marginText.empty() ? 0.0f : std::strtof(marginText.c_str(), nullptr);
    if (margin == 0.0f)
        return 10000;
    const float f = float(1.0 + double(margin) / 100.0);
    int exponent = 0;
    const double mantissa = std::frexp(double(f), &exponent);
    const i128 m = i128(std::ldexp(mantissa, 24));
    exponent -= 24;
    return exponent >= 0 ? qint64(m * 10000 * (i128(1) << exponent)) : roundEven(m * 10000, i128(1) << -exponent);
}

struct ModelLine {
    bool service;
    qint64 each;  ///< ten-thousandths
    int qty;
};

struct ModelQuote {
    std::vector<ModelLine> lines;
    std::string margin;
    qint64 shippingCents;
    bool taxable;
    qint64 rateThousandths;  ///< thousandths of a percent: 7375 is 7.375 %
};

struct ModelFigures {
    std::vector<qint64> unitCents;
    std::vector<qint64> amountCents;
    qint64 stdCost = 0, profit = 0, sub = 0, tax = 0, total = 0;
};

ModelFigures model(const ModelQuote &q)
{
    ModelFigures out;
    qint64 goodsCost = 0;
    for (const ModelLine &l : q.lines) {
        const qint64 cost = roundAway(i128(l.each) * l.qty, 100);
        out.stdCost += cost;
        if (!l.service)
            goodsCost += cost;
    }
    const qint64 factor = goodsCost > 0 ? factorTenThousandths(q.margin) : 10000;
    for (const ModelLine &l : q.lines) {
        // Every unit price in whole cents, once: service at its Each, goods marked up.
        const qint64 unit = l.service ? roundAway(l.each, 100) : roundAway(i128(l.each) * factor, 1000000);
        out.unitCents.push_back(unit);
        out.amountCents.push_back(unit * l.qty);
        out.sub += out.amountCents.back();
    }
    out.profit = out.sub - out.stdCost;
    out.tax = q.taxable ? roundAway(i128(out.sub + q.shippingCents) * q.rateThousandths, 100000) : 0;
    out.total = out.sub + q.shippingCents + out.tax;
    return out;
}

QString decimalText(qint64 tenThousandths)
{
    QString s = QString::number(tenThousandths / 10000) + u'.'
                + QString::number(tenThousandths % 10000).rightJustified(4, u'0');
    while (s.endsWith(u'0') && s.indexOf(u'.') < s.size() - 3)
        s.chop(1);
    return s;
}

qint64 cents(const std::optional<Currency> &c)
{
    EXPECT_TRUE(c.has_value());
    EXPECT_EQ(c.value_or(Currency()).raw() % 100, 0) << "not whole cents: " << c.value_or(Currency()).raw();
    return c.value_or(Currency()).raw() / 100;
}

TEST(PricingModel, GeneratedQuotesAgreeToTheCentAndAddUp)
{
    std::mt19937 rng(20261222);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char *margins[] = {"", "0", "5", "7.25", "10", "12.5", "15", "20", "25", "30", "33.3", "35", "50", "62.5", "99"};
    int ties = 0;
    for (int round = 0; round < 4000; ++round) {
        ModelQuote q;
        q.margin = margins[pick(int(std::size(margins)))];
        q.shippingCents = pick(3) == 0 ? 0 : pick(20000);
        q.taxable = pick(2) == 0;
        // Whole rates as older files hold them, rates with up to three decimals, and any.
        const qint64 rates[] = {0, 6000, 7000, 25000, 30000, 8250, 7375, 12500, 1, 99999, 100000};
        q.rateThousandths = pick(3) == 0 ? pick(100001) : rates[pick(int(std::size(rates)))];
        const int count = 1 + pick(25);
        for (int k = 0; k < count; ++k) {
            ModelLine l;
            l.service = pick(4) == 0;
            // Mostly whole cents, now and then the finer prices a file may hold.
            l.each = pick(10) == 0 ? qint64(pick(10000000)) : qint64(pick(500000)) * 100;
            l.qty = pick(8) == 0 ? pick(10000) : 1 + pick(12);
            q.lines.push_back(l);
        }
        const ModelFigures want = model(q);

        std::vector<PriceLine> lines;
        for (const ModelLine &l : q.lines)
            lines.push_back({l.service ? QStringLiteral("Service") : QStringLiteral("Hardware"), decimalText(l.each),
                             QString::number(l.qty)});
        TaxRate rate;
        ASSERT_TRUE(TaxRate::fromThousandths(q.rateThousandths, &rate));
        const PriceTerms terms{q.shippingCents ? decimalText(q.shippingCents * 100) : QString(),
                               QString::fromStdString(q.margin), q.taxable, rate};
        const Totals got = Pricing::calcTotals(lines, terms);
        ASSERT_TRUE(got.ok()) << got.error.toStdString();
        ASSERT_EQ(got.lines.size(), q.lines.size());

        const std::string where = "quote " + std::to_string(round);
        qint64 sum = 0;
        for (size_t k = 0; k < q.lines.size(); ++k) {
            const PricedLine &line = got.lines[k];
            EXPECT_EQ(line.each.raw(), want.unitCents[k] * 100) << where << " line " << k;
            // The printed table: Each times Qty is the line's amount, service lines too.
            EXPECT_EQ(line.each * q.lines[k].qty, line.amount) << where << " line " << k;
            const qint64 factor = q.lines[k].service ? 10000 : factorTenThousandths(q.margin);
            if ((i128(q.lines[k].each) * factor) % 1000000 == 500000)
                ++ties;
            EXPECT_EQ(line.amount.raw(), want.amountCents[k] * 100) << where << " line " << k;
            sum += line.amount.raw() / 100;
        }
        EXPECT_EQ(cents(got.stdCost), want.stdCost) << where;
        EXPECT_EQ(cents(got.subTotal), want.sub) << where;
        EXPECT_EQ(cents(got.subTotal), sum) << where;
        EXPECT_EQ(cents(got.profit), want.profit) << where;
        EXPECT_EQ(cents(got.tax), want.tax) << where;
        EXPECT_EQ(cents(got.total), want.total) << where;
        EXPECT_EQ(cents(got.total), cents(got.subTotal) + q.shippingCents + cents(got.tax)) << where;
        if (HasFailure())
            return;
    }
    // The generator must reach the half-cent ties the rounding rule decides.
    EXPECT_GT(ties, 20);
}

TEST(PricingModel, HalfCentTiesRoundUpAndTheWorkedExamplesStand)
{
    const auto totals = [](const char *each, const char *qty, const char *margin, const char *category = "Hardware") {
        return Pricing::calcTotals({{QString::fromLatin1(category), QString::fromLatin1(each), QString::fromLatin1(qty)}},
                                   PriceTerms{QString(), QString::fromLatin1(margin), false, TaxRate()});
    };
    // 0.01 at 50 % is 0.015: one cent and a half, shown as 0.02 each.
    Totals t = totals("0.01", "3", "50");
    EXPECT_EQ(t.lines[0].each.format(), QStringLiteral("0.02"));
    EXPECT_EQ(t.subTotal->format(), QStringLiteral("0.06"));
    EXPECT_EQ(t.profit->format(), QStringLiteral("0.03"));
    t = totals("80.00", "3", "25");
    EXPECT_EQ(t.lines[0].each.format(), QStringLiteral("100.00"));
    EXPECT_EQ(t.subTotal->format(), QStringLiteral("300.00"));
    // A service line's price is rounded to the cent once, like every line's, and its
    // amount is that price times the quantity; its cost stays the Each times the quantity.
    t = totals("12.345", "3", "25", "Service");
    EXPECT_EQ(t.lines[0].each.formatPrice(), QStringLiteral("12.35"));
    EXPECT_EQ(t.lines[0].amount.format(), QStringLiteral("37.05"));
    EXPECT_EQ(t.subTotal->format(), QStringLiteral("37.05"));
    EXPECT_EQ(t.stdCost->format(), QStringLiteral("37.04"));
    EXPECT_EQ(t.profit->format(), QStringLiteral("0.01"));
}



// Every quote a demo file holds: its frozen lines follow the rule of the model, add up
// to its Sub Total, and a sample of them prints exactly those figures.
TEST(PricingModel, TheFrozenLinesOfADemoFileFollowTheRuleAndPrintAsFrozen)
{
    TestDataFile file;
    QString err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("8"),
                                QStringLiteral("--items"), QStringLiteral("40"), QStringLiteral("--quotes"),
                                QStringLiteral("40"), QStringLiteral("--seed"), QStringLiteral("7")},
                               nullptr, &err),
              0)
        << err.toStdString();
    struct Line {
        bool service;
        qint64 each, qty, price, amount;  ///< ten-thousandths, count
    };
    struct Quote {
        std::string margin;
        qint64 subTotal = 0, adjustment = 0;
        std::vector<Line> lines;
    };
    std::map<qint64, Quote> quotes;
    {
        std::unique_ptr<Database> db = file.open();
        ASSERT_FALSE(db->readRows(QStringLiteral("SELECT q.QuoteNum, q.Margin, q.SubTotal, q.Adjustment, l.Category, "
                                                 "l.CostEach, l.Quantity, l.Price, l.Amount FROM quotes q "
                                                 "JOIN QuoteLines l ON l.QuoteNum = q.QuoteNum ORDER BY q.QuoteNum, l.LineNum"),
                                  {}, [&](const StoredRow &r) -> DbError {
                                      Quote &q = quotes[r.value(0).toLongLong()];
                                      q.margin = r.text(1).toStdString();
                                      q.subTotal = r.value(2).toLongLong();
                                      q.adjustment = r.value(3).toLongLong();
                                      q.lines.push_back({r.text(4) == QLatin1String("Service"), r.value(5).toLongLong(),
                                                         r.value(6).toLongLong(), r.value(7).toLongLong(),
                                                         r.value(8).toLongLong()});
                                      return {};
                                  }));
    }
    ASSERT_EQ(quotes.size(), 40u);
    int k = 0;
    for (const auto &[number, q] : quotes) {
        ModelQuote m{{}, q.margin, 0, false, 0};
        for (const Line &l : q.lines)
            m.lines.push_back({l.service, l.each, int(l.qty)});
        const ModelFigures want = model(m);
        qint64 sum = q.adjustment;
        for (size_t i = 0; i < q.lines.size(); ++i) {
            EXPECT_EQ(q.lines[i].price, want.unitCents[i] * 100) << "quote " << number << " line " << i;
            EXPECT_EQ(q.lines[i].amount, want.amountCents[i] * 100) << "quote " << number << " line " << i;
            sum += q.lines[i].amount;
        }
        EXPECT_EQ(sum, q.subTotal) << "quote " << number;

        // Every fifth quote is printed: each line's price and amount as frozen, and the Sub Total.
        if (k++ % 5 != 0)
            continue;
        const QString pdf = file.folder() + QStringLiteral("q%1.pdf").arg(number);
        ASSERT_EQ(DataToolRun::run({QStringLiteral("pdf"), file.path(), QString::number(number), pdf}, nullptr, &err), 0)
            << err.toStdString();
        const QString text = PdfText::of(pdf);
        for (const Line &l : q.lines) {
            EXPECT_TRUE(text.contains(MoneyText::grouped(Currency::fromRaw(l.price).formatPrice()))) << "quote " << number;
            EXPECT_TRUE(text.contains(MoneyText::grouped(Currency::fromRaw(l.amount).format()))) << "quote " << number;
        }
        EXPECT_TRUE(text.contains(u'$' + MoneyText::grouped(Currency::fromRaw(q.subTotal).format()))) << "quote " << number;
    }
}

} // namespace
