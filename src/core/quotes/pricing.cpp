/*
 * Turns quote lines and price terms into cost, subtotal, tax, total and profit, and turns a typed
 * subtotal back into a margin. The parsing helpers throw NumberError on input they refuse;
 * calcTotals and overrideSubTotal catch it and return its text in the result. Costs are summed
 * before unit prices are set, because whether the margin applies depends on the cost of the goods.
 * Nothing is kept between calls apart from constant texts and patterns.
 */
#include "core/quotes/pricing.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

const QString &serviceCategory()
{
    static const QString service = QStringLiteral("Service");
    return service;
}

Currency moneyOrZero(const QString &text)
{
    return text.isEmpty() ? Currency() : Currency::parse(text);
}

// Derives a new margin from the typed subtotal; never above the margin limit.
float derivedMargin(Currency subTotal, Currency stdCost)
{
    // A cost of 100.00 and a subtotal of 125.00 give 25. The cost must not be zero, which
    // overrideSubTotal rules out before calling.
    const float margin = float((subTotal.toDouble() / stdCost.toDouble() - 1.0) * 100.0);
    return margin > Pricing::MarginLimit ? Pricing::MarginLimit : margin;
}

} // namespace

float Pricing::marginFactor(float margin)
{
    if (margin == 0.0f)
        return 1.0f;
    return float(1.0 + double(margin) / 100.0);
}

float Pricing::parseMargin(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0f;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        throw NumberError::typeMismatch();
    bool ok = false;
    const double value = t.toDouble(&ok);  // QString conversions ignore the locale
    if (!ok || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw NumberError::overflow();
    return float(value);
}

qint16 Pricing::parseQuantity(const QString &text)
{
    // A plain count of up to four digits, as nearly every line holds, is its own value.
    if (!text.isEmpty() && text.size() <= 4) {
        int value = 0;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9') {
                value = -1;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value >= 0)
            return qint16(value);
    }
    // Reached by signs, decimals, and longer or mixed text. Only the leading number counts, so "12
    // pcs" gives 12 and "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    // So 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding: 32767.4 passes, while
    // 32767.5 becomes 32768 and overflows.
    const double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    if (!(rounded <= 32767.0 && rounded >= -32768.0))
        throw NumberError::overflow();
    return qint16(rounded);
}

QString Pricing::formatMargin(float margin)
{
    QString s = QString::number(double(margin), 'f', 3);
    // One decimal is always kept: 25.000 becomes "25.0" and 12.500 becomes "12.5". A value such as
    // -0.0004 arrives as "-0.000" and would otherwise end up with a minus sign before zero.
    while (s.endsWith(u'0') && s.indexOf(u'.') < s.size() - 2)
        s.chop(1);
    if (s == QLatin1String("-0.0"))
        s = QStringLiteral("0.0");
    return s;
}

Totals Pricing::calcTotals(const std::vector<PriceLine> &lines, const PriceTerms &terms)
{
    Totals out;
    if (lines.empty()) {
        out.cleared = true;
        return out;
    }
    try {
        const Currency shipping = moneyOrZero(terms.shipping).cents();
        // Each line's cost is rounded to cents once; every later figure sums them.
        Currency itemCost;
        Currency serviceCost;
        for (const PriceLine &line : lines) {
            const qint16 quantity = parseQuantity(line.quantity);
            const Currency cost = (Currency::parse(line.each) * quantity).cents();
            (line.category == serviceCategory() ? serviceCost : itemCost) += cost;
        }
        out.stdCost = itemCost + serviceCost;

        const float margin = parseMargin(terms.margin);
        // Goods that sum to nothing are not marked up.
        const Currency factor = itemCost > Currency() ? Currency::fromDouble(double(marginFactor(margin)))
                                                      : Currency::fromUnits(1);
        // With a margin of 25, three goods at 10.00 and one service at 20.00 cost 50.00. The goods
        // are priced at 12.50 each, the amounts 37.50 and 20.00 make a subtotal of 57.50, and with
        // no adjustment the profit is 7.50.
        Currency subTotal;
        out.lines.reserve(lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            const PriceLine &line = lines[k];
            PricedLine priced;
            // Every unit price is rounded to cents once; the amount is that price times the quantity.
            priced.each = line.category == serviceCategory() ? Currency::parse(line.each).cents()
                                                             : Currency::parse(line.each).timesToCents(factor);
            priced.amount = priced.each * parseQuantity(line.quantity);
            subTotal += priced.amount;
            out.lines.push_back(priced);
        }
        // The adjustment belongs to no line, so the amounts alone need not sum to the subtotal.
        // Adding it here lets it count in profit, tax and total.
        subTotal += terms.adjustment;
        out.profit = subTotal - out.stdCost.value();
        out.subTotal = subTotal;

        const Currency tax = terms.taxable ? terms.taxRate.taxOn(subTotal + shipping) : Currency();
        out.tax = tax;
        out.shipping = shipping;
        out.total = subTotal + shipping + tax;
    } catch (const NumberError &e) {
        out.error = QString::fromUtf8(e.what());
        // Figures set before the failure, such as stdCost, may remain, so error has to be tested
        // before any of them is used.
        out.lines.clear();
    }
    return out;
}

Totals Pricing::calcTotals(const QuoteRec &quote, TaxRate taxRate)
{
    std::vector<PriceLine> lines;
    for (size_t k = 0; k < quote.lines.size() && k < size_t(QuoteRec::MaxLines); ++k) {
        const QuoteLine &line = quote.lines[k];
        lines.push_back({line.category, line.eachText, QString::number(line.quantity)});
    }
    return calcTotals(lines,
                      PriceTerms{quote.shipping.toPlainText(), quote.margin, quote.taxable, taxRate, quote.adjustment});
}

SubTotalOverride Pricing::overrideSubTotal(const QString &stdCostCaption, const QString &subTotalText,
                                           const PriceTerms &terms)
{
    SubTotalOverride out;
    try {
        const Currency stdCost = Currency::parse(stdCostCaption);
        // With a zero cost no margin could reach a typed subtotal, and derivedMargin would divide
        // by zero.
        if (stdCost.isZero()) {
            out.kind = SubTotalOverride::Kind::Refused;
            return out;
        }
        const float margin = parseMargin(terms.margin);
        const Currency subTotal = Currency::parse(subTotalText).cents();
        if (margin == 0.0f) {
            // The typed subtotal stands until the next calculation replaces it.
            out.kind = SubTotalOverride::Kind::Figures;
            const Currency shipping = moneyOrZero(terms.shipping).cents();
            const Currency tax = terms.taxable ? terms.taxRate.taxOn(subTotal + shipping) : Currency();
            out.figures.tax = tax;
            out.figures.subTotal = subTotal;
            out.figures.total = subTotal + shipping + tax;
            out.figures.profit = subTotal - stdCost;
            return out;
        }
        if (subTotal < stdCost) {
            out.kind = SubTotalOverride::Kind::BelowCost;
            return out;
        }
        // With a cost of 100.00, a typed subtotal of 110.00 and a nonzero margin in force, the new
        // margin is "10.0".
        out.kind = SubTotalOverride::Kind::NewMargin;
        out.margin = formatMargin(derivedMargin(subTotal, stdCost));
    } catch (const NumberError &e) {
        out.kind = SubTotalOverride::Kind::Failed;
        out.figures.error = QString::fromUtf8(e.what());
    }
    return out;
}
