/*
 * Gathers the lowest number, highest number and count of customers and of quotes, one aggregate
 * query per table, and turns each set into three display lines.
 */
#include "core/admin/statusfigures.h"

#include "core/data/database.h"
#include "core/data/storedvalue.h"

#include <limits>

namespace {
// The query must select minimum, maximum and count in that order, as the columns are taken by
// position.
DbError figures(Database &db, const QString &sql, StatusFigures::Figures *out)
{
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(sql, {}, &row, &found))
        return e;
    *out = {};
    if (!found)
        return {};
    // The numbers may be anything a 64-bit integer holds, negatives included; the count starts at
    // 0.
    constexpr qint64 low = std::numeric_limits<qint64>::min();
    constexpr qint64 high = std::numeric_limits<qint64>::max();
    if (DbError e = StoredValue::whole(row[0], low, high, &out->minimum))
        return e;
    if (DbError e = StoredValue::whole(row[1], low, high, &out->maximum))
        return e;
    return StoredValue::whole(row[2], 0, high, &out->total);
}
} // namespace

DbError StatusFigures::read(Database &db, Figures *customers, Figures *quotes)
{
    // If this fails, `quotes` is left untouched.
    if (DbError e = figures(db, QStringLiteral("SELECT MIN(CustomerID), MAX(CustomerID), COUNT(*) FROM customers"), customers))
        return e;
    return figures(db, QStringLiteral("SELECT MIN(QuoteNum), MAX(QuoteNum), COUNT(*) FROM quotes"), quotes);
}

QStringList StatusFigures::lines(const QString &word, const Figures &f)
{
    return {QStringLiteral("Minimum %1 number:%2").arg(word).arg(f.minimum),
            QStringLiteral("Maximum %1 number:%2").arg(word).arg(f.maximum),
            QStringLiteral("Total %1s:%2").arg(word).arg(f.total)};
}
