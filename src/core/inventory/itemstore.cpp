/*
 * Lists, adds, changes and deletes catalogue items, with ItemRec carrying the values both ways.
 * Both listings build their SQL from one column list and pass through list and readRow, which
 * checks each number as it is read. The change counter read there travels with the item and comes
 * back in saveEdit, where it shows whether the row was written in the meantime. Edits and
 * additions check and write within one transaction. Expected outcomes such as a missing or
 * existing number are told by the result value, apart from database errors.
 */
#include "core/inventory/itemstore.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/data/repeatedtext.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"

#include <QSqlError>
#include <limits>

namespace {

// readRow takes these columns by position, 0 to 8, so a change of order must be made in both
// places. The text ends in WHERE for the caller's condition; "update" is quoted because it is an
// SQL keyword.
const QString &selectColumns()
{
    static const QString cols = QStringLiteral(
        "SELECT ItemNum, Description, Cost, NumOnHand, ReorderAt, OnOrder, \"update\", Category, ChangeCount "
        "FROM items WHERE ");
    return cols;
}

/// The change date as the grid shows it; a stored text that is no date shows as stored.
QString shownDate(const QString &stored)
{
    // Only the date part is shown; the time of day is not read.
    const QString text = stored.trimmed();
    const QDate date = Clock::dateFromStorage(text);
    return date.isValid() ? Clock::formatMdy(date) : text;
}

} // namespace

ItemStore::ItemStore(AppState &state) : m_state(state) {}

// The condition compares the category exactly, with one placeholder for the single value that list
// binds.
QString ItemStore::categoryQuery()
{
    return selectColumns() + QStringLiteral("Category = ? ORDER BY ItemNum");
}

// The stock filter narrows the prefix search and does not replace it.
QString ItemStore::numberQuery(const Database &db, StockFilter filter)
{
    QString sql = selectColumns() + db.beginsWith(QStringLiteral("ItemNum"));
    switch (filter) {
    case StockFilter::None: break;
    // Strictly below: with a reorder level of 5, an item with 4 on hand is listed and one with 5
    // is not. Stock already on order plays no part.
    case StockFilter::Reorder: sql += QStringLiteral(" AND NumOnHand < ReorderAt"); break;
    case StockFilter::OnOrder: sql += QStringLiteral(" AND OnOrder > 0"); break;
    }
    return sql + QStringLiteral(" ORDER BY ItemNum");
}

DbError ItemStore::listCategory(const QString &category, QList<ItemRec> &out)
{
    return list(categoryQuery(), category.trimmed(), out);
}

DbError ItemStore::listByNumber(const QString &prefix, StockFilter filter, QList<ItemRec> &out)
{
    // The value has to be prepared by likePrefix, as the condition from beginsWith is made for it.
    return list(numberQuery(m_state.db(), filter), Database::likePrefix(prefix.trimmed()), out);
}

// Stops at the first value that does not convert. The item number is read first so that the error
// can name the row.
DbError ItemStore::readRow(const SelectedRows &q, RepeatedText &categories, ItemRec *out)
{
    out->itemNum = q.text(0);
    out->description = q.text(1);
    DbError bad = StoredValue::money(q, 2, &out->cost);
    if (!bad)
        bad = StoredValue::count(q, 3, &out->onHand);
    if (!bad)
        bad = StoredValue::count(q, 4, &out->reorderAt);
    if (!bad)
        bad = StoredValue::count(q, 5, &out->onOrder);
    // The counter may use the full 64-bit range, unlike the stock counts.
    if (!bad)
        bad = StoredValue::whole(q, 8, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                 &out->changeCount);
    // Keeps the error number, so callers can still tell the kind of failure, and puts the item in
    // front of the text.
    if (bad)
        return DbError::make(bad.number, QStringLiteral("item %1: %2").arg(out->itemNum, bad.description));
    out->shownCost = out->cost.format();
    // A date that is NULL shows as empty text.
    out->updated = q.isNull(6) ? QString() : shownDate(q.text(6));
    out->category = categories.text(q, 7);
    return {};
}

// Clears `out` before the query. If a row fails, the rows before it stay in `out` and the error is
// returned with them.
DbError ItemStore::list(const QString &sql, const QString &value, QList<ItemRec> &out)
{
    out.clear();
    SelectedRows q;
    RepeatedText categories;
    DbError e = m_state.db().select(q, sql, {value});
    while (!e && q.next()) {
        ItemRec it;
        if ((e = readRow(q, categories, &it)))
            break;
        out.append(std::move(it));
    }
    // The loop ends in the same way at the last row and on a failed read; only the query's error
    // tells them apart. An error from readRow is kept.
    if (!e)
        e = q.error();
    q.finish();
    return e;
}

DbError ItemStore::costFromText(const QString &text, Currency *out)
{
    QString why;
    if (Currency::tryParse(text.trimmed(), out, &why))
        return {};
    // tryParse gives its reason as text only, so overflow is recognised by comparing with the
    // message of NumberError; any other reason counts as a type mismatch.
    return why == QLatin1String(NumberError::overflow().what()) ? StoredValue::overflow()
                                                                 : StoredValue::typeMismatch();
}

DbError ItemStore::countFromText(const QString &text, qint64 *out)
{
    // The same check as for stored counts, so text is accepted only if the file could give the
    // value back.
    return StoredValue::count(QVariant(text.trimmed()), out);
}

namespace {

/// The counts as the file holds them: 32-bit, never wrapped.
DbError storedCounts(const ItemRec &item, QVariantList *out)
{
    // This order must match NumOnHand, ReorderAt, OnOrder in the UPDATE and the INSERT, where the
    // values are bound by position.
    for (const qint64 count : {item.onHand, item.reorderAt, item.onOrder}) {
        qint64 checked = 0;
        if (DbError e = StoredValue::count(QVariant(count), &checked))
            return e;
        *out << checked;
    }
    return {};
}

} // namespace

bool ItemStore::numberAllowed(const QString &itemNum)
{
    return !itemNum.contains(u'|');
}

// One attempt at an edit, run in the transaction of saveEdit so that the counter check and the
// write belong together. `stored` is set before the comparison, because saveEdit needs it when the
// answer is Changed.
DbError ItemStore::writeEdit(const ItemRec &item, const QString &key, bool *found, qint64 *stored)
{
    Database &db = m_state.db();
    QVariantList row;
    if (DbError e = db.row(QStringLiteral("SELECT ChangeCount FROM items WHERE ItemNum = ?"), {key}, &row, found))
        return e;
    // A missing row is no error here; the caller sees it from `found`.
    if (!*found)
        return {};
    if (DbError e = StoredValue::whole(row.at(0), std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max(), stored))
        return e;
    // Any difference counts: an item read at 7 is not written over a row now at 8.
    if (*stored != item.changeCount)
        return DbError::make(DbError::Changed, QString());
    QVariantList counts;
    if (DbError e = storedCounts(item, &counts))
        return e;
    // The key is both the new number and the search value, so an edit never renames an item.
    // Raising the counter in the same statement makes other copies' older values out of date.
    return db.execute(QStringLiteral("UPDATE items SET Category = ?, ItemNum = ?, Description = ?, Cost = ?, "
                                     "NumOnHand = ?, ReorderAt = ?, OnOrder = ?, \"update\" = ?, "
                                     "ChangeCount = ChangeCount + 1 WHERE ItemNum = ?"),
                      QVariantList{item.category, key, item.description, item.cost.raw()} + counts +
                          QVariantList{Clock::toStorage(m_state.clock.now()), key});
}

ItemStore::Saved ItemStore::saveEdit(ItemRec &item, const Question &saveOver, DbError *error)
{
    Database &db = m_state.db();
    // The number as read: a stored one with blanks around it is still found.
    const QString key = item.itemNum;
    // The question is asked between transactions, so the file is not held while somebody decides.
    // Read at 3 and found at 5, a yes sets the item to 5 and tries again; if the row is at 6 by
    // then, the question comes back.
    for (;;) {
        bool found = false;
        qint64 stored = 0;
        *error = Transaction::run(db, [&]() -> DbError { return writeEdit(item, key, &found, &stored); });
        if (!*error && !found)
            return Saved::NotFound;
        // Must come before the general error test, which would report a changed row as a failure.
        if (error->isChanged()) {
            if (!saveOver())
                return Saved::Declined;
            // Saving over exactly the change seen; a newer one asks again.
            item.changeCount = stored;
            continue;
        }
        if (*error)
            return Saved::Failed;
        // Matches the raise done by the UPDATE, so the same item can be saved again without
        // reading it anew.
        item.changeCount = stored + 1;
        return Saved::Stored;
    }
}

// The search for an existing number and the insert share one transaction. `existingCategory` is
// set only when the number is taken.
ItemStore::Saved ItemStore::saveNew(ItemRec &item, QString *existingCategory, DbError *error)
{
    Database &db = m_state.db();
    const QString key = item.itemNum.trimmed();
    *error = {};
    // Refused before the file is touched, with `error` left empty.
    if (!numberAllowed(key))
        return Saved::Refused;
    bool exists = false;
    *error = Transaction::run(db, [&]() -> DbError {
        QVariantList row;
        // "ab1" and "AB1" would be one item to every search.
        if (DbError e = db.row(QStringLiteral("SELECT Category FROM items WHERE UPPER(ItemNum) = UPPER(?)"), {key},
                               &row, &exists))
            return e;
        if (exists) {
            *existingCategory = row.at(0).toString();
            // Ends the transaction without an error and with nothing written; `exists` carries the
            // finding out to the result below.
            return {};
        }
        QVariantList counts;
        // A count out of range ends the addition before the INSERT.
        if (DbError e = storedCounts(item, &counts))
            return e;
        return db.execute(QStringLiteral("INSERT INTO items (Category, ItemNum, Description, Cost, NumOnHand, "
                                         "ReorderAt, OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                          QVariantList{item.category, key, item.description, item.cost.raw()} + counts
                              + QVariantList{Clock::toStorage(m_state.clock.now())});
    });
    if (*error)
        return Saved::Failed;
    if (exists)
        return Saved::Exists;
    // The INSERT does not name ChangeCount; 0 is the value the item takes into its first saveEdit.
    item.changeCount = 0;
    return Saved::Stored;
}

// Deletes whatever the change counter says, without asking about another copy's edits.
ItemStore::Removed ItemStore::remove(const QString &itemNum, DbError *error)
{
    int removed = 0;
    *error = m_state.db().execute(QStringLiteral("DELETE FROM items WHERE ItemNum = ?"), {itemNum.trimmed()},
                                  &removed);
    if (*error)
        return Removed::Failed;
    // No row deleted means the number was not in the file, for instance because another copy had
    // removed it already.
    return removed == 0 ? Removed::NotFound : Removed::Removed;
}
