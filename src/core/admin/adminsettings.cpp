/*
 * Reads the Admin row and updates single settings in it. Each writer runs one UPDATE without a
 * WHERE clause. Those given an AppState store first and change its adminInfo copy only after the
 * statement succeeded, so memory never holds a value the file refused.
 */
#include "core/admin/adminsettings.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/storedvalue.h"

DbError AdminSettings::read(Database &db, Values *out)
{
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(QStringLiteral("SELECT QuoteNumber, CustomerNumber, TaxRate, LastCompress, ItemsResetDate, "
                                          "InvTracking FROM Admin LIMIT 1"),
                           {}, &row, &found))
        return e;
    if (!found)
        return DbError::noCurrentRecord();
    // The numbers are converted one after another straight into `out`, so a failure at the tax
    // rate leaves both numbers already set; callers must not use `out` after an error.
    qint64 thousandths = 0;
    if (DbError e = StoredValue::whole(row[0], 0, 2147483647, &out->quoteNumber))
        return DbError::make(e.number, QStringLiteral("QuoteNumber: ") + e.description);
    if (DbError e = StoredValue::whole(row[1], 0, 2147483647, &out->customerNumber))
        return DbError::make(e.number, QStringLiteral("CustomerNumber: ") + e.description);
    if (DbError e = StoredValue::whole(row[2], 0, TaxRate::Highest, &thousandths))
        return DbError::make(e.number, QStringLiteral("tax rate: ") + e.description);
    TaxRate::fromThousandths(thousandths, &out->taxRate);
    out->lastCompress = row[3].toString();
    out->itemsResetDate = row[4].toString();
    out->invTracking = row[5].toInt() != 0;
    return {};
}

DbError AdminSettings::setNextNumber(Database &db, bool quote, qint64 value)
{
    // 0 and 99999 pass, 100000 is refused. `read` accepts up to 2147483647, so a larger number
    // already stored can still be shown.
    if (value < 0 || value > HighestNumber)
        return DbError::make(DbError::General, QStringLiteral("Must be less then 99999"));
    return db.execute(quote ? QStringLiteral("UPDATE Admin SET QuoteNumber = ?")
                            : QStringLiteral("UPDATE Admin SET CustomerNumber = ?"),
                      {value});
}

DbError AdminSettings::storeTaxRate(Database &db, TaxRate rate)
{
    int rows = 0;
    if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET TaxRate = ?, tax = ?"),
                               {rate.thousandths(), rate.nearestPercent()}, &rows))
        return e;
    // An UPDATE that matches no row still succeeds in SQL, so the row count is what reveals a
    // missing Admin row.
    if (rows == 0)
        return DbError::noCurrentRecord();
    return {};
}

DbError AdminSettings::setTaxRate(AppState &state, TaxRate rate)
{
    if (DbError e = storeTaxRate(state.db(), rate))
        return e;
    state.adminInfo.taxRate = rate;
    return {};
}

DbError AdminSettings::setTracking(AppState &state, bool on)
{
    if (DbError e = state.db().execute(QStringLiteral("UPDATE Admin SET InvTracking = ?"), {on ? 1 : 0}))
        return e;
    state.adminInfo.invTracking = on;
    return {};
}
