// Stored quote text as a file may hold it: the lines "item|each|qty", a money
// column and the date, read back by the quote reader and priced for printing.
#include "core/quotes/pricing.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/quotestore.h"
#include "fuzzsupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    QString item, each, qty;
    if (FrozenLineStore::split(input, item, each, qty)) {
        // The last two "|" separate each and quantity; the item number keeps any before them.
        Fuzz::require(input.startsWith(item + u'|'), "the item number starts the line", input);
        Fuzz::require(input.count(u'|') < 2 || (item + u'|' + each + u'|' + qty == input && !each.contains(u'|')
                                                 && !qty.contains(u'|')),
                      "the three parts make the line", input);
        Fuzz::require(input.count(u'|') != 1 || !item.contains(u'|'), "one | ends the item number", input);
    } else {
        Fuzz::require(!input.contains(u'|'), "a line with a | parses", input);
    }

    // First line: SubTotal as stored; second: Date; the rest: the line columns.
    AppState &state = Fuzz::dataFile();
    const QStringList parts = input.split(u'\n');
    QVariantList values{parts.value(0), parts.value(1)};
    QStringList sets;
    for (int k = 0; k < 25; ++k) {
        sets << QStringLiteral("Line%1 = ?").arg(k);
        values << parts.value(k + 2);
    }
    values << qMin<qsizetype>(parts.size() - 3, 24);
    if (state.db().execute(QStringLiteral("UPDATE quotes SET SubTotal = ?, Date = ?, %1, ItemTop = ? WHERE QuoteNum = 1")
                               .arg(sets.join(QStringLiteral(", "))),
                           values))
        return 0;
    for (const bool copy : {false, true}) {
        QuoteRec quote;
        quote.quoteNum = QStringLiteral("1");
        quote.isNew = copy;
        QuoteStore store(state);
        if (!store.loadQuote(quote))
            continue;
        Fuzz::require(quote.lineCount() <= QuoteRec::MaxLines, "at most 25 lines", input);
        Pricing::calcTotals(quote, state.adminInfo.taxRate);
        QuoteStore::StoredState stored;
        if (!store.readStoredState(1, stored))
            QuoteStore::sameLines(stored.lines, quote);
    }
    return 0;
}
