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
    // Leading marks the engine could take for a byte-order mark are left off the
    // text it is given, so a text of nothing else matches everything as an empty
    // search does, and the first character that counts comes after them.
    const qsizetype first = std::find_if(input.cbegin(), input.cend(), [](QChar c) {
                                return c != QChar(0xFEFF) && c != QChar(0xFFFE);
                            }) - input.cbegin();
    if (plain && first < input.size()) {
        // Another first character: no match, whatever follows.
        QString other = input;
        other[first] = input.at(first).toLower() == u'x' ? u'y' : u'x';
        if (!state.db().scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {other, pattern}, &matches))
            Fuzz::require(matches.toInt() == 0, "the pattern only matches from the start", input);
    }
    CustomerSearch search(state);
    for (int mode = 0; mode < CustomerSearch::ModeCount; ++mode)
        search.find(mode, input, input);
    CustomerSearch::numericValue(input);
    QList<ItemRec> items;
    for (ItemStore::StockFilter f : {ItemStore::StockFilter::None, ItemStore::StockFilter::Reorder,
                                     ItemStore::StockFilter::OnOrder})
        ItemStore(state).listByNumber(input, f, items);
    ItemStore(state).listCategory(input, items);
    return 0;
}
