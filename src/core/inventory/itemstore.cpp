#include "core/inventory/itemstore.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/common/messenger.h"
#include "core/common/numbertext.h"
#include "core/data/repeatedtext.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"

#include <QSqlError>
#include <limits>

namespace {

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

DbError count(const QString &text, qint32 *out)
{
    qint64 v = 0;
    const DbError e = StoredValue::count(QVariant(text.trimmed()), &v);
    *out = qint32(v);
    return e;
}

} // namespace

ItemStore::ItemStore(AppState &state) : m_state(state) {}

QString ItemStore::categoryQuery()
{
    return selectColumns() + QStringLiteral("Category = ? ORDER BY ItemNum");
}

QString ItemStore::numberQuery(StockFilter filter)
{
    QString sql = selectColumns() + Database::beginsWith(QStringLiteral("ItemNum"));
    switch (filter) {
    case StockFilter::None: break;
    case StockFilter::Reorder: sql += QStringLiteral(" AND NumOnHand < ReorderAt"); break;
    case StockFilter::OnOrder: sql += QStringLiteral(" AND OnOrder > 0"); break;
    }
    return sql + QStringLiteral(" ORDER BY ItemNum");
}

bool ItemStore::ListCategory(const QString &category, QList<ItemRec> &out)
{
    return list(categoryQuery(), category.trimmed(), out);
}

bool ItemStore::ListByNumber(const QString &prefix, StockFilter filter, QList<ItemRec> &out)
{
    return list(numberQuery(filter), Database::likePrefix(prefix.trimmed()), out);
}

bool ItemStore::list(const QString &sql, const QString &value, QList<ItemRec> &out)
{
    out.clear();
    Messenger &msg = *m_state.messenger;
    BusyPointer busy(msg);
    DbError e;
    {
        SelectedRows q;
        RepeatedText categories;
        e = m_state.db().select(q, sql, {value});
        while (!e && q.next()) {
            ItemRec it;
            it.ItemNum = q.text(0);
            it.Description = q.text(1);
            Currency cost;
            qint64 onHand = 0, reorder = 0, onOrder = 0;
            DbError bad = StoredValue::money(q, 2, &cost);
            if (!bad)
                bad = StoredValue::count(q, 3, &onHand);
            if (!bad)
                bad = StoredValue::count(q, 4, &reorder);
            if (!bad)
                bad = StoredValue::count(q, 5, &onOrder);
            if (!bad)
                bad = StoredValue::whole(q, 8, std::numeric_limits<qint64>::min(),
                                         std::numeric_limits<qint64>::max(), &it.ChangeCount);
            if (bad) {
                e = DbError::make(bad.number, QStringLiteral("item %1: %2").arg(it.ItemNum, bad.description));
                break;
            }
            it.Cost = cost.format();
            it.StoredCost = cost.formatPrice();
            it.NumOnHand = NumberText::of(onHand);
            it.ReorderAt = NumberText::of(reorder);
            it.OnOrder = NumberText::of(onOrder);
            it.Updated = q.isNull(6) ? QString() : shownDate(q.text(6));
            it.Category = categories.text(q, 7);
            out.append(std::move(it));
        }
        if (!e)
            e = q.error();
        q.finish();
    }
    busy.restore();
    if (!e)
        return true;
    msg.alert(QStringLiteral("Not able to read data:") + e.description, QStringLiteral("ERROR"), MsgIcon::Exclamation);
    return false;
}

DbError ItemStore::toStored(const ItemRec &item, Stored *out)
{
    *out = {};
    Currency cost;
    QString why;
    if (!Currency::tryParse(item.Cost.trimmed(), &cost, &why))
        return why == QLatin1String(NumberError::overflow().what()) ? StoredValue::overflow()
                                                                     : StoredValue::typeMismatch();
    out->cost = cost.raw();
    if (DbError e = count(item.NumOnHand, &out->onHand))
        return e;
    if (DbError e = count(item.ReorderAt, &out->reorderAt))
        return e;
    return count(item.OnOrder, &out->onOrder);
}

QString ItemStore::changedQuestion()
{
    return QStringLiteral("This item was changed by another user since you opened it. Save your version anyway?");
}

void ItemStore::writeFailed(const DbError &e)
{
    m_state.messenger->alert(e.description);
}

bool ItemStore::numberAllowed(const QString &itemNum)
{
    return !itemNum.contains(u'|');
}

QString ItemStore::numberRefusal()
{
    return QStringLiteral("An item number cannot hold \"|\": quotes use it to separate the parts of their lines.");
}

bool ItemStore::SaveEdit(ItemRec &item)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    // The number as read: a stored one with blanks around it is still found.
    const QString key = item.ItemNum;
    Stored values;
    for (;;) {
        bool found = false;
        qint64 stored = 0;
        const DbError e = Transaction::run(db, [&]() -> DbError {
            QVariantList row;
            if (DbError e = db.row(QStringLiteral("SELECT ChangeCount FROM items WHERE ItemNum = ?"), {key}, &row, &found))
                return e;
            if (!found)
                return {};
            if (DbError e = StoredValue::whole(row.at(0), std::numeric_limits<qint64>::min(),
                                               std::numeric_limits<qint64>::max(), &stored))
                return e;
            if (stored != item.ChangeCount)
                return DbError::make(DbError::Changed, changedQuestion());
            if (DbError e = toStored(item, &values))
                return e;
            return db.execute(QStringLiteral("UPDATE items SET Category = ?, ItemNum = ?, Description = ?, Cost = ?, "
                                             "NumOnHand = ?, ReorderAt = ?, OnOrder = ?, \"update\" = ?, "
                                             "ChangeCount = ChangeCount + 1 WHERE ItemNum = ?"),
                              {item.Category, key, item.Description, values.cost, values.onHand, values.reorderAt,
                               values.onOrder, Clock::toStorage(m_state.clock.now()), key});
        });
        if (!e && !found) {
            msg.alert(item.ItemNum + QStringLiteral(" not found."), QStringLiteral("ERROR"), MsgIcon::Information);
            return false;
        }
        if (e.isChanged()) {
            if (msg.alert(changedQuestion(), QStringLiteral("WARNING"), MsgIcon::Question, MsgButtons::YesNo)
                != MsgAnswer::Yes)
                return false;
            // Saving over exactly the change seen; a newer one asks again.
            item.ChangeCount = stored;
            continue;
        }
        if (e) {
            writeFailed(e);
            return false;
        }
        item.ChangeCount = stored + 1;
        item.StoredCost = Currency::fromRaw(values.cost).formatPrice();
        return true;
    }
}

bool ItemStore::SaveNew(ItemRec &item)
{
    Database &db = m_state.db();
    const QString key = item.ItemNum.trimmed();
    if (!numberAllowed(key)) {
        m_state.messenger->alert(numberRefusal(), QStringLiteral("ERROR"), MsgIcon::Information);
        return false;
    }
    bool exists = false;
    QString existingCategory;
    Stored values;
    const DbError e = Transaction::run(db, [&]() -> DbError {
        QVariantList row;
        // "ab1" and "AB1" would be one item to every search.
        if (DbError e = db.row(QStringLiteral("SELECT Category FROM items WHERE UPPER(ItemNum) = UPPER(?)"), {key},
                               &row, &exists))
            return e;
        if (exists) {
            existingCategory = row.at(0).toString();
            return {};
        }
        if (DbError e = toStored(item, &values))
            return e;
        return db.execute(QStringLiteral("INSERT INTO items (Category, ItemNum, Description, Cost, NumOnHand, "
                                         "ReorderAt, OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                          {item.Category, key, item.Description, values.cost, values.onHand, values.reorderAt,
                           values.onOrder, Clock::toStorage(m_state.clock.now())});
    });
    if (e) {
        writeFailed(e);
        return false;
    }
    if (exists) {
        m_state.messenger->alert(QStringLiteral("Item:") + item.ItemNum + QStringLiteral(" currently exists in Category  ")
                                     + existingCategory,
                                 QStringLiteral("ERROR"), MsgIcon::Information);
        return false;
    }
    item.ChangeCount = 0;
    item.StoredCost = Currency::fromRaw(values.cost).formatPrice();
    return true;
}

bool ItemStore::Delete(const QString &itemNum)
{
    Messenger &msg = *m_state.messenger;
    if (msg.alert(QStringLiteral("Delete Item ") + itemNum, QStringLiteral("Wait"), MsgIcon::Question,
                  MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    return Remove(itemNum);
}

bool ItemStore::Remove(const QString &itemNum)
{
    Messenger &msg = *m_state.messenger;
    int removed = 0;
    const DbError e = m_state.db().execute(QStringLiteral("DELETE FROM items WHERE ItemNum = ?"), {itemNum.trimmed()},
                                           &removed);
    if (e) {
        writeFailed(e);
        return false;
    }
    if (removed == 0) {
        msg.alert(QStringLiteral("Item not found, may already be deleted."), QStringLiteral("ERROR"),
                  MsgIcon::Information);
        return false;
    }
    return true;
}
