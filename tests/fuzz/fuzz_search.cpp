// Search text as typed or pasted into the customers or inventory window: the
// begins-with pattern matches the text literally, and every search mode runs on a
// real file.
#include "core/customers/customersearch.h"
#include "core/inventory/itemstore.h"
#include "fuzzsupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    AppState &state = Fuzz::dataFile();
    const QString pattern = Database::likePrefix(input);
    QVariant matches;
    // The text matches itself and anything after it. The engine reads a pattern up
    // to its first NUL, and no box lets one through.
    const bool plain = !input.contains(QChar(0));
    if (plain && !state.db().scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\' AND ? LIKE ? ESCAPE '\\'"),
                                    {input, pattern, input + QStringLiteral("xyz"), pattern}, &matches))
        Fuzz::require(matches.toInt() == 1, "the pattern matches the text it was made of", input);
    // A text of nothing but the marks the engine could take for a byte-order mark is
    // given to it empty, and matches everything as an empty search does.
    const bool visible = std::any_of(input.cbegin(), input.cend(),
                                     [](QChar c) { return c != QChar(0xFEFF) && c != QChar(0xFFFE); });
    if (plain && visible) {
        // Another first character: no match, whatever follows.
        QString other = input;
        other[0] = input.at(0).toLower() == u'x' ? u'y' : u'x';
        if (!state.db().scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {other, pattern}, &matches))
            Fuzz::require(matches.toInt() == 0, "the pattern only matches from the start", input);
    }
    CustomerSearch search(state);
    for (int mode = 0; mode < CustomerSearch::ModeCount; ++mode)
        search.Find(mode, input, input);
    CustomerSearch::numericValue(input);
    QList<ItemRec> items;
    for (ItemStore::StockFilter f : {ItemStore::StockFilter::None, ItemStore::StockFilter::Reorder,
                                     ItemStore::StockFilter::OnOrder})
        ItemStore(state).ListByNumber(input, f, items);
    ItemStore(state).ListCategory(input, items);
    return 0;
}
