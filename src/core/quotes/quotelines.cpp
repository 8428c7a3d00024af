/*
 * Keeps the lines of the quote being edited: they are copied out of the record by fromQuote,
 * worked on here, and copied back by toQuote. Typed texts pass through lineFromTexts, which fills
 * a line that add or change then takes. Nothing computed is stored, because totals turns the lines
 * back into texts and has the pricing routine read them anew at each call.
 */
#include "core/quotes/quotelines.h"

#include "core/quotes/pricing.h"
#include "core/quotes/quotesavesequence.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

bool isPlainDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return decimal.match(text).hasMatch();
}

} // namespace

QuoteLines QuoteLines::fromQuote(const QuoteRec &quote)
{
    QuoteLines out;
    // Lines past MaxLines are left out, which keeps count() within the limit that isFull tests.
    const size_t n = std::min(quote.lines.size(), size_t(MaxLines));
    out.m_lines.assign(quote.lines.begin(), quote.lines.begin() + qsizetype(n));
    return out;
}

void QuoteLines::toQuote(QuoteRec &quote) const
{
    quote.lines.clear();
    // Each line is copied, so the trimming reaches the record and not the editor's own lines.
    for (QuoteLine line : m_lines) {
        line.category = line.category.trimmed();
        line.description = line.description.trimmed();
        line.itemNum = line.itemNum.trimmed();
        line.eachText = line.eachText.trimmed();
        quote.lines.push_back(line);
    }
}

std::optional<TextRefusal> QuoteLines::lineFromTexts(const QString &quantity, const QString &each, QuoteLine &line)
{
    using Box = TextRefusal::Box;
    if (!isWholeNumber(quantity.trimmed()))
        return TextRefusal{Box::Quantity, line.itemNum.trimmed(), quantity};
    // The pattern lets "5." and ".5" through but refuses "-5" and "1,5" before the money parse
    // sees them.
    if (!isPlainDecimal(each.trimmed()) || !Currency::tryParseLeading(each.trimmed(), &line.each))
        return TextRefusal{Box::Price, line.itemNum.trimmed(), each};
    bool fits = false;
    line.quantity = quantity.trimmed().toLongLong(&fits);
    // A count past any range is priced as one, and the pricing refuses it.
    if (!fits)
        line.quantity = std::numeric_limits<qint64>::max();
    line.eachText = each.trimmed();
    return std::nullopt;
}

int QuoteLines::add(const QuoteLine &line)
{
    if (isFull())
        return -1;
    // A new line goes after the lines of its own category and before the first
    // line of a later one.
    size_t at = 0;
    // Equal positions are passed too: with positions 0, 1, 1, 2 a new line at position 1 goes in
    // at index 3.
    while (at < m_lines.size() && m_lines[at].categoryPosition <= line.categoryPosition)
        ++at;
    m_lines.insert(m_lines.begin() + qsizetype(at), line);
    return int(at);
}

void QuoteLines::remove(int k)
{
    if (k >= 0 && k < count())
        m_lines.erase(m_lines.begin() + k);
}

void QuoteLines::change(int k, const QuoteLine &texts)
{
    if (k < 0 || k >= count())
        return;
    QuoteLine &line = m_lines[size_t(k)];
    line.quantity = texts.quantity;
    line.each = texts.each;
    line.eachText = texts.eachText;
}

QuoteLines::Reprice QuoteLines::reprice(int k, QString *error)
{
    // k is used unchecked, so it must be below count().
    QuoteLine &line = m_lines[size_t(k)];
    if (!line.adjustment || line.adjustment->isZero())
        return Reprice::NoAdjustment;
    try {
        // The new price is shown and stored in cents, as the Adj. column showed the move.
        const QString text = (Currency::parse(line.eachText) + *line.adjustment).format();
        // Both parses and the sum come before eachText is assigned, so a throw leaves the line
        // whole. A price of "9.5" that moved by 0.25 becomes "9.75".
        line.each = Currency::parse(text);
        line.eachText = text;
    } catch (const NumberError &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return Reprice::Failed;
    }
    // Cleared so that a second call finds NoAdjustment and does not add the same move twice.
    line.adjustment.reset();
    return Reprice::Repriced;
}

std::vector<PriceLine> QuoteLines::priceLines() const
{
    std::vector<PriceLine> out;
    out.reserve(m_lines.size());
    for (const QuoteLine &line : m_lines)
        out.push_back({line.category.trimmed(), line.eachText.trimmed(), QString::number(line.quantity)});
    return out;
}

Totals QuoteLines::totals(const PriceTerms &terms) const
{
    return Pricing::calcTotals(priceLines(), terms);
}
