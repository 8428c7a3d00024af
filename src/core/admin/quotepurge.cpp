/*
 * Deletes the quotes before a cut-off date, with their lines, using one condition for both.
 */
#include "core/admin/quotepurge.h"

#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/transaction.h"
#include "core/quotes/frozenlinestore.h"

DbError QuotePurge::run(Database &db, Option option, const QDate &cutoff, int *deleted)
{
    *deleted = 0;
    // Indexed by `Option`, so the order must match the enum.
    static const char *const endings[] = {
        " AND Invoiced = 0",
        " AND Invoiced <> 0 AND Paid = 0",
        " AND Paid <> 0",
        "",
    };
    const QString where = QStringLiteral("Date < ?") + QLatin1String(endings[option]);
    const QVariantList values{Clock::toStorage(Clock::at(cutoff))};
    return Transaction::run(db, [&]() -> DbError {
        // Lines go first: once the quotes are deleted, the condition would match none.
        if (DbError e = FrozenLineStore::removeFor(db, where, values))
            return e;
        return db.execute(QStringLiteral("DELETE FROM quotes WHERE ") + where, values, deleted);
    });
}
