#include "core/admin/adminsettings.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/storedvalue.h"

DbError AdminSettings::read(Database &db, Values *out)
{
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(QStringLiteral("SELECT QuoteNumber, CustomerNumber, tax, LastCompress, ItemsResetDate "
                                          "FROM Admin LIMIT 1"),
                           {}, &row, &found))
        return e;
    if (!found)
        return DbError::make(DbError::General, QStringLiteral("No current record."));
    qint64 tax = 0;
    if (DbError e = StoredValue::whole(row[0], 0, 2147483647, &out->quoteNumber))
        return DbError::make(e.number, QStringLiteral("QuoteNumber: ") + e.description);
    if (DbError e = StoredValue::whole(row[1], 0, 2147483647, &out->customerNumber))
        return DbError::make(e.number, QStringLiteral("CustomerNumber: ") + e.description);
    if (DbError e = StoredValue::whole(row[2], 0, 100, &tax))
        return DbError::make(e.number, QStringLiteral("tax rate: ") + e.description);
    out->taxPercent = int(qMin<qint64>(tax, 25));
    out->lastCompress = row[3].toString();
    out->itemsResetDate = row[4].toString();
    return {};
}

DbError AdminSettings::setNextNumber(Database &db, bool quote, qint64 value)
{
    if (value < 0 || value > HighestNumber)
        return DbError::make(DbError::General, QStringLiteral("Must be less then 99999"));
    return db.execute(quote ? QStringLiteral("UPDATE Admin SET QuoteNumber = ?")
                            : QStringLiteral("UPDATE Admin SET CustomerNumber = ?"),
                      {value});
}

DbError AdminSettings::setTaxPercent(AppState &state, int percent)
{
    if (percent < 0 || percent > 25)
        return DbError::make(DbError::General, QStringLiteral("the tax rate must be 0 to 25 %"));
    if (DbError e = state.db().execute(QStringLiteral("UPDATE Admin SET tax = ?"), {percent}))
        return e;
    state.AdminInfo.TaxRate = Currency::fromRaw(qint64(percent) * Currency::Scale / 100);
    return {};
}

DbError AdminSettings::setTracking(AppState &state, bool on)
{
    if (DbError e = state.db().execute(QStringLiteral("UPDATE Admin SET InvTracking = ?"), {on ? 1 : 0}))
        return e;
    state.AdminInfo.InvTracking = on;
    return {};
}
