#include "core/data/adminrecord.h"

#include "core/admin/companylogo.h"
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/storedvalue.h"

#include <QSqlError>

DbError AdminRecord::load(Database &db)
{
    SelectedRows q;
    if (DbError e = db.select(q, QStringLiteral(
            "SELECT TaxRate, company_phone, Address, CityStZip, company_name, Header, Footer, "
            "InvTracking, ItemsResetDate, %1 FROM Admin LIMIT 1").arg(CompanyLogo::selected())))
        return e;
    if (!q.next()) {
        if (q.error())
            return q.error();
        return DbError::noCurrentRecord();
    }
    // Read into a fresh record, so nothing of an earlier file survives a Null column.
    AdminRecord loaded;
    // Thousandths of a percent; anything a file holds beyond 100 % is not a tax rate.
    qint64 thousandths = 0;
    if (DbError e = StoredValue::whole(q, 0, 0, TaxRate::Highest, &thousandths)) {
        q.finish();
        return DbError::make(e.number, QStringLiteral("tax rate: ") + e.description);
    }
    TaxRate::fromThousandths(thousandths, &loaded.taxRate);
    QString *texts[] = {&loaded.companyPhone, &loaded.address, &loaded.cityStZip, &loaded.companyName,
                        &loaded.header, &loaded.footer};
    for (int i = 0; i < 6; ++i) {
        if (!q.isNull(1 + i))
            *texts[i] = q.text(1 + i);
    }
    loaded.invTracking = q.value(7).toInt() != 0;
    loaded.itemsResetDate = q.isNull(8) ? QDateTime() : Clock::fromStorage(q.text(8));
    if (!q.isNull(9))
        loaded.logo = q.value(9).toByteArray();
    q.finish();
    *this = loaded;
    return {};
}
