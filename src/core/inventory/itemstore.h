#pragma once

#include "core/data/dberror.h"
#include "core/inventory/itemrec.h"

#include <QList>
#include <QString>

struct AppState;

/// Reads and writes the items table for the inventory browser. Lists are read
/// once and finished before returning; every write runs in one transaction that
/// reads the stored item first, so it decides from what the file holds now.
/// Messages go through the AppState's messenger.
class ItemStore {
public:
    /// The stock filters of an item-number search.
    enum class StockFilter { None, Reorder, OnOrder };

    explicit ItemStore(AppState &state);

    /// Items of one category (its name trimmed), by item number. Rows come as the
    /// grid shows them: cost "####0.00" (and StoredCost with every decimal), counts
    /// as numbers, the change date as "m/d/yyyy". On a failure the rows read so far
    /// stay in `out`, "Not able to read data:" and the description are shown, and
    /// false is returned.
    bool ListCategory(const QString &category, QList<ItemRec> &out);
    /// Items whose number begins with `prefix` (trimmed; empty for all), matched
    /// literally and blind to letter case as the quote editor's catalogue matches,
    /// with a stock filter: "Reorder" keeps items below their reorder level, "On
    /// order" items with a positive quantity on order. By item number.
    bool ListByNumber(const QString &prefix, StockFilter filter, QList<ItemRec> &out);

    /// Writes the editor's values over the stored item of the number exactly as it
    /// was read (an edit never changes it). An item another copy changed since
    /// `item` was read asks before it is overwritten; an item deleted meanwhile
    /// gives "<number> not found.". Texts that are not numbers (or not 32-bit
    /// counts) are a failure that writes nothing. On success item.ChangeCount is
    /// the stored counter and item.StoredCost the stored cost.
    bool SaveEdit(ItemRec &item);
    /// Adds a new item (sold 0). A number that is not allowed is refused with
    /// numberRefusal(); a number already used, whatever its letter case, is refused
    /// naming the category of the stored item. Either way nothing is written.
    bool SaveNew(ItemRec &item);

    /// Whether a new item number can be stored: it never holds "|", which
    /// separates the parts of a quote's packed lines.
    static bool numberAllowed(const QString &itemNum);
    /// The refusal of a number that is not allowed.
    static QString numberRefusal();
    /// Asks "Delete Item <number>" and deletes it; "Item not found, may already
    /// be deleted." when another copy did so first.
    bool Delete(const QString &itemNum);
    /// Deletes the item without asking (the confirmed part of Delete).
    bool Remove(const QString &itemNum);

    /// The stored forms of the editor's texts: cost in ten-thousandths, counts as
    /// 32-bit numbers. "Type mismatch" for text that is not a number, "Overflow"
    /// past the range; never wrapped.
    struct Stored {
        qint64 cost = 0;
        qint32 onHand = 0;
        qint32 reorderAt = 0;
        qint32 onOrder = 0;
    };
    static DbError toStored(const ItemRec &item, Stored *out);

    /// The question asked before another copy's change is overwritten.
    static QString changedQuestion();
    /// The statement of an item-number search (for the plan check).
    static QString numberQuery(StockFilter filter);
    static QString categoryQuery();

private:
    bool list(const QString &sql, const QString &value, QList<ItemRec> &out);
    /// A failure of a write: the bare description.
    void writeFailed(const DbError &e);

    AppState &m_state;
};
