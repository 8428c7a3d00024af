/*
 * Runs bulk updates on the items' stock and sales figures. The single-statement update needs no
 * transaction of its own; the others begin one, carry the first error through the remaining steps
 * by testing `e`, and roll back if it is set. Updated items also get their ChangeCount raised.
 */
#include "core/admin/stockmaintenance.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/schema.h"

DbError StockMaintenance::clearOnOrder(Database &db)
{
    // IS DISTINCT FROM also matches items whose category is Null; a plain <> would leave them out.
    return db.execute(QStringLiteral("UPDATE items SET OnOrder = 0, ChangeCount = ChangeCount + 1 "
                                     "WHERE Category IS DISTINCT FROM ?"),
                      {Schema::serviceCategory()});
}

DbError StockMaintenance::addOnOrderToOnHand(Database &db)
{
    if (DbError e = db.begin())
        return e;
    QVariant bad;
    // Looks for one item that would spoil the addition before any is changed. Text, Null or
    // fractional figures fail the type test, and 2147483647 on hand plus 1 on order fails the
    // range test.
    DbError e = db.scalar(QStringLiteral("SELECT ItemNum FROM items WHERE Category IS DISTINCT FROM ? AND "
                                         "(typeof(NumOnHand) <> 'integer' OR typeof(OnOrder) <> 'integer' OR "
                                         "NumOnHand + OnOrder NOT BETWEEN -2147483648 AND 2147483647) LIMIT 1"),
                          {Schema::serviceCategory()}, &bad);
    if (!e && bad.isValid())
        e = DbError::make(DbError::Overflow,
                          QStringLiteral("Overflow: item %1 holds a stock figure that cannot be added; "
                                         "nothing was changed")
                              .arg(bad.toString()));
    if (!e)
        e = db.execute(QStringLiteral("UPDATE items SET NumOnHand = NumOnHand + OnOrder, ChangeCount = ChangeCount + 1 "
                                      "WHERE Category IS DISTINCT FROM ?"),
                       {Schema::serviceCategory()});
    if (!e)
        e = db.commit();
    if (e)
        static_cast<void>(db.rollback()); // the failure above is the one to report
    return e;
}

DbError StockMaintenance::resetSales(AppState &state, const QDateTime &now)
{
    Database &db = state.db();
    if (DbError e = db.begin())
        return e;
    // No WHERE clause here: service items are reset as well.
    DbError e = db.execute(QStringLiteral("UPDATE items SET NumSold = 0, ChangeCount = ChangeCount + 1"));
    int rows = 0;
    if (!e)
        e = db.execute(QStringLiteral("UPDATE Admin SET ItemsResetDate = ?"), {Clock::toStorage(now)}, &rows);
    // Without an Admin row the date has nowhere to go, so the reset of the counts is undone too.
    if (!e && rows == 0)
        e = DbError::noCurrentRecord();
    if (!e)
        e = db.commit();
    if (e) {
        static_cast<void>(db.rollback()); // the failure above is the one to report
        return e;
    }
    state.adminInfo.itemsResetDate = now;
    return {};
}
