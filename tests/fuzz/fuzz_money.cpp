// Money, quantity and margin text as boxes, pasted text and stored lines give it,
// and a quote priced from such texts: never a crash, and the figures add up.
#include "core/quotes/pricing.h"
#include "fuzzsupport.h"

#include <QStringList>
#include <cmath>

namespace {

void parsers(const QString &input)
{
    Currency strict;
    QString why;
    const bool parsed = Currency::tryParse(input, &strict, &why);
    bool threw = false;
    try {
        Fuzz::require(Currency::parse(input) == strict || !parsed, "parse and tryParse agree", input);
    } catch (const NumberError &) {
        threw = true;
    }
    Fuzz::require(threw != parsed, "tryParse fails exactly when parse throws", input);
    Fuzz::require(parsed || !why.isEmpty(), "a failed conversion says why", input);
    if (parsed) {
        // What is shown reads back as the same amount.
        Fuzz::require(Currency::parse(strict.formatFixed(4)) == strict, "four decimals read back", input);
        Fuzz::require(Currency::parse(strict.toPlainText()) == strict, "plain text reads back", input);
        Currency leading;
        Fuzz::require(Currency::tryParseLeading(input, &leading) && leading == strict,
                      "a whole number is its own leading part", input);
    }
    TaxRate rate;
    if (TaxRate::parse(input, &rate)) {
        TaxRate again;
        Fuzz::require(TaxRate::parse(rate.format(), &again) && again == rate, "a tax rate's text reads back", input);
        Fuzz::require(rate.thousandths() >= 0 && rate.thousandths() <= TaxRate::Highest, "a tax rate is 0 to 100 %", input);
    }
    Currency leading;
    if (Currency::tryParseLeading(input, &leading))
        Fuzz::require(Currency::parseLeading(input) == leading, "parseLeading and tryParseLeading agree", input);

    try {
        Pricing::parseQuantity(input);
    } catch (const NumberError &) {
    }
    try {
        const float margin = Pricing::parseMargin(input);
        Fuzz::require(!std::isnan(margin), "a margin is a number", input);
        Pricing::formatMargin(margin);
        Pricing::marginFactor(margin);
    } catch (const NumberError &) {
    }
}

// Margin, shipping, the tax flag with its rate, then lines "category;each;quantity".
void quote(const QString &input)
{
    const QStringList parts = input.split(u'\n');
    std::vector<PriceLine> lines;
    for (qsizetype i = 3; i < parts.size() && lines.size() < 25; ++i) {
        const QStringList cells = parts[i].split(u';');
        lines.push_back({cells.value(0) == QLatin1String("S") ? QStringLiteral("Service") : cells.value(0),
                         cells.value(1), cells.value(2)});
    }
    // After the flag "T", the rate in percent ("T7.375"); 7 % when there is none.
    TaxRate rate;
    if (!TaxRate::parse(parts.value(2).mid(1), &rate))
        TaxRate::fromPercent(7, &rate);
    const PriceTerms terms{parts.value(1), parts.value(0), parts.value(2).startsWith(u'T'), rate};
    const Totals t = Pricing::calcTotals(lines, terms);
    if (!t.ok() || t.cleared)
        return;
    Fuzz::require(t.lines.size() == lines.size(), "every line priced", input);
    Currency sum;
    for (const PricedLine &l : t.lines) {
        Fuzz::require(l.amount == l.amount.cents(), "line amounts in cents", input);
        sum += l.amount;
    }
    Fuzz::require(sum == *t.subTotal, "Sub Total is the sum of the lines", input);
    Fuzz::require(*t.total == *t.subTotal + t.shipping + *t.tax, "Total = Sub Total + Shipping + Tax", input);
    Fuzz::require(*t.profit == *t.subTotal - *t.stdCost, "Profit = Sub Total - Std Cost", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    parsers(input);
    try {
        quote(input);
    } catch (const NumberError &) {
        // Sums past the money range overflow; the routine reported it or the figures above did.
    }
    return 0;
}
