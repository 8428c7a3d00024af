#pragma once

#include "core/data/dberror.h"
#include "core/inventory/itemrec.h"

#include <QList>
#include <QString>
#include <functional>

class RepeatedText;
class Database;
class SelectedRows;
struct AppState;

/// Reads and writes the items table for the inventory browser. Lists are read
/// once and finished before returning; every write runs in one transaction that
/// reads the stored item first, so it decides from what the file holds now.
/// Nothing is shown here: each operation returns its outcome and the file's error.
class ItemStore {
public:
    /// The stock filters of an item-number search.
    enum class StockFilter { None, Reorder, OnOrder };

    /// How a save ended.
    enum class Saved {
        Stored,      ///< changeCount is the stored counter
        NotFound,    ///< an edited item was deleted meanwhile
        Declined,    ///< another copy changed it and the user kept that change
        Refused,     ///< a new item's number is not allowed (numberAllowed)
        Exists,      ///< a new item's number is used already, whatever its letter case
        Failed,      ///< the file failed, or a count is past what is stored
    };
    /// How a deletion ended.
    enum class Removed { Removed, NotFound, Failed };

    /// Asked before another copy's change is overwritten: true goes ahead.
    using Question = std::function<bool()>;

    explicit ItemStore(AppState &state);

    /// Items of one category (its name trimmed), by item number, the cost listed to
    /// the cent and the change date as "m/d/yyyy". On a failure the rows read so
    /// far stay in `out`.
    DbError listCategory(const QString &category, QList<ItemRec> &out);
    /// Items whose number begins with `prefix` (trimmed; empty for all), matched
    /// literally and blind to letter case as the quote editor's catalogue matches,
    /// with a stock filter: "Reorder" keeps items below their reorder level, "On
    /// order" items with a positive quantity on order. By item number.
    DbError listByNumber(const QString &prefix, StockFilter filter, QList<ItemRec> &out);

    /// Writes the editor's values over the stored item of the number exactly as it
    /// was read (an edit never changes it). An item another copy changed since
    /// `item` was read asks `saveOver` first, again for a newer change. Counts past
    /// 32 bits are a failure ("Overflow") that writes nothing.
    Saved saveEdit(ItemRec &item, const Question &saveOver, DbError *error);
    /// Adds a new item (sold 0); a refused or used number writes nothing, and for
    /// a used one `*existingCategory` is the stored item's category.
    Saved saveNew(ItemRec &item, QString *existingCategory, DbError *error);

    /// Whether a new item number can be stored: it never holds "|", which
    /// separates the parts of a quote's packed lines.
    static bool numberAllowed(const QString &itemNum);
    /// Deletes the item; NotFound when another copy did so first.
    Removed remove(const QString &itemNum, DbError *error);

    /// A cost or a count the user gave as text: "Type mismatch" for text that is no
    /// number (or no whole number), "Overflow" past the range; never wrapped.
    static DbError costFromText(const QString &text, Currency *out);
    static DbError countFromText(const QString &text, qint64 *out);

    /// The statement of an item-number search (for the plan check).
    static QString numberQuery(const Database &db, StockFilter filter);
    static QString categoryQuery();

private:
    DbError list(const QString &sql, const QString &value, QList<ItemRec> &out);
    static DbError readRow(const SelectedRows &q, RepeatedText &categories, ItemRec *out);
    /// One attempt at an edit, in the transaction: `*found` and the `*stored` change counter.
    DbError writeEdit(const ItemRec &item, const QString &key, bool *found, qint64 *stored);

    AppState &m_state;
};
