/*
 * Converts between a quote line and plain texts, so tests can write a line briefly and compare all
 * its fields at once.
 */
#include "support/quotelinetexts.h"

#include "core/quotes/quotelines.h"
#include "core/quotes/quotesavesequence.h"

QuoteLine QuoteLineTexts::line(const QString &item, const QString &each, const QString &quantity,
                               const QString &category, const QString &description)
{
    QuoteLine line;
    line.itemNum = item;
    line.category = category;
    line.description = description;
    // Item, category and description are already set, so refused figures leave a line that still
    // has them.
    if (QuoteLines::lineFromTexts(quantity, each, line)) {
        // The price is kept twice, as typed and as the parsed amount.
        line.eachText = each;
        Currency::tryParseLeading(each, &line.each);
        line.quantity = quantity.trimmed().toLongLong();
    }
    return line;
}

QStringList QuoteLineTexts::texts(const QuoteLine &line)
{
    return {line.category,
            line.description,
            line.itemNum,
            line.eachText,
            QString::number(line.quantity),
            line.adjustment ? line.adjustment->format() : QString(),
            QString::number(line.categoryPosition)};
}
