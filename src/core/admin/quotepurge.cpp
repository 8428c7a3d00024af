#include "core/admin/quotepurge.h"

#include "core/common/clock.h"
#include "core/data/database.h"

DbError QuotePurge::run(Database &db, Option option, const QDate &cutoff, int *deleted)
{
    *deleted = 0;
    static const char *const endings[] = {
        " AND Invoiced = 0",
        " AND Invoiced <> 0 AND Paid = 0",
        " AND Paid <> 0",
        "",
    };
    return db.execute(QStringLiteral("DELETE FROM quotes WHERE Date < ?") + QLatin1String(endings[option]),
                      {Clock::toStorage(Clock::at(cutoff))}, deleted);
}
