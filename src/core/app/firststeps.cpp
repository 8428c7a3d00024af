/*
 * Works out which set-up steps to offer from two row counts and the Admin record. One customer or
 * one item is enough to leave the list empty, and a failed count returns its error with no steps.
 */
#include "core/app/firststeps.h"

#include "core/data/adminrecord.h"
#include "core/data/database.h"

namespace {

DbError count(Database &db, const QString &sql, qint64 *out)
{
    QVariant v;
    if (DbError e = db.scalar(sql, {}, &v))
        return e;
    *out = v.toLongLong();
    return {};
}

} // namespace

DbError FirstSteps::due(Database &db, const AdminRecord &admin, QList<Step> *steps)
{
    steps->clear();
    qint64 customers = 0;
    qint64 items = 0;
    if (DbError e = count(db, QStringLiteral("SELECT COUNT(*) FROM customers"), &customers))
        return e;
    if (DbError e = count(db, QStringLiteral("SELECT COUNT(*) FROM items"), &items))
        return e;
    // Past this test both counts are 0, so CategoryAndItem and Customer are added below without a
    // check.
    if (customers > 0 || items > 0)
        return {};
    // One blank field among the six makes the step due, and spaces alone count as blank.
    const bool companyBlank = admin.companyName.trimmed().isEmpty() || admin.companyPhone.trimmed().isEmpty()
                              || admin.address.trimmed().isEmpty() || admin.cityStZip.trimmed().isEmpty()
                              || admin.header.trimmed().isEmpty() || admin.footer.trimmed().isEmpty();
    if (companyBlank)
        *steps << Step::Company;
    if (admin.taxRate.isZero())
        *steps << Step::TaxRate;
    *steps << Step::CategoryAndItem << Step::Customer;
    return {};
}
