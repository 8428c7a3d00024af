/*
 * Looks up catalogue items by one condition on the items table. The two public queries only build
 * a condition and its value; run does the reading, checks each row's stored cost and count, and
 * hands back either the complete list or a failure with an empty list.
 */
#include "core/quotes/itemcatalog.h"

#include "core/data/database.h"
#include "core/data/storedvalue.h"

#include <QSqlError>
#include <QVariant>

DbError ItemCatalog::byCategory(Database &db, const QString &category, QList<CatalogItem> &out)
{
    return run(db, QStringLiteral("Category = ?"), category.trimmed(), out);
}

DbError ItemCatalog::byItemPrefix(Database &db, const QString &prefix, QList<CatalogItem> &out)
{
    return run(db, db.beginsWith(QStringLiteral("ItemNum")), Database::likePrefix(prefix), out);
}

DbError ItemCatalog::run(Database &db, const QString &where, const QString &value, QList<CatalogItem> &out)
{
    out.clear();
    SelectedRows q;
    // The condition becomes part of the SQL text and must hold exactly one placeholder, since one
    // value is bound.
    if (DbError e = db.select(q,
                              QStringLiteral("SELECT ItemNum, Description, Cost, NumOnHand, Category FROM items WHERE ")
                                  + where + QStringLiteral(" ORDER BY ItemNum"),
                              {value}))
        return e;
    while (q.next()) {
        CatalogItem it;
        it.itemNum = q.text(0);
        it.description = q.text(1);
        qint64 onHand = 0;
        DbError bad = StoredValue::money(q, 2, &it.cost);
        if (!bad)
            bad = StoredValue::count(q, 3, &onHand);
        if (bad) {
            q.finish();
            out.clear();
            return DbError::make(bad.number, QStringLiteral("item %1: %2").arg(it.itemNum, bad.description));
        }
        it.numOnHand = int(onHand);
        it.category = q.text(4).trimmed();
        out.append(std::move(it));
    }
    // The loop can also end because reading failed, so this tells a cut-off list from a complete
    // one.
    const DbError e = q.error();
    q.finish();
    if (e)
        out.clear();
    return e;
}
