#include "core/admin/accountmaintenance.h"

#include "core/data/database.h"

DbError AccountMaintenance::stored(Database &db, QStringList *out)
{
    out->clear();
    SelectedRows q;
    if (DbError e = db.select(q, QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid")))
        return e;
    while (q.next())
        *out << q.text(0);
    const DbError e = q.error();
    q.finish();
    return e;
}

AccountMaintenance::AddOutcome AccountMaintenance::add(Database &db, const QString &name)
{
    AddOutcome out;
    if ((out.error = db.begin()))
        return out;
    QStringList names;
    out.error = stored(db, &names);
    out.exists = !out.error && names.contains(name);
    if (!out.error && !out.exists)
        out.error = db.execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name});
    if (!out.error)
        out.error = stored(db, &out.stored);
    if (!out.error)
        out.error = db.commit();
    if (out.error) {
        static_cast<void>(db.rollback()); // the failure above is the one to report
        out.stored.clear();
    }
    return out;
}

AccountMaintenance::ReplaceFailure AccountMaintenance::replace(Database &db, const QString &oldName,
                                                               const QString &newName)
{
    ReplaceFailure f;
    if (DbError e = db.begin()) {
        f.step = 0;
        f.error = e;
        return f;
    }
    // Both names are found inside the transaction, so what is removed is what was
    // found, and the customers go to a name that is there.
    QVariant rowid;
    QStringList names;
    DbError e = stored(db, &names);
    if (!e)
        e = db.scalar(QStringLiteral("SELECT rowid FROM AccountNames WHERE Name = ? LIMIT 1"), {oldName}, &rowid);
    if (e) {
        static_cast<void>(db.rollback()); // the failure above is the one to report
        f.step = 0;
        f.error = e;
        return f;
    }
    if (!rowid.isValid() || !names.contains(newName)) {
        // Nothing was changed; the rollback only ends the transaction.
        if ((f.error = db.rollback())) {
            f.step = 0;
            return f;
        }
        f.step = rowid.isValid() ? 4 : 3;
        f.stored = names;
        return f;
    }
    if ((e = db.execute(QStringLiteral("UPDATE customers SET AcctName = ?, ChangeCount = ChangeCount + 1 WHERE AcctName = ?"),
                        {newName, oldName}, &f.moved))) {
        static_cast<void>(db.rollback()); // the failure above is the one to report
        f.step = 1;
        f.error = e;
        return f;
    }
    e = db.execute(QStringLiteral("DELETE FROM AccountNames WHERE rowid = ?"), {rowid});
    if (!e)
        e = stored(db, &f.stored);
    if (!e)
        e = db.commit();
    if (e) {
        static_cast<void>(db.rollback()); // the failure above is the one to report
        f.step = 2;
        f.error = e;
        f.stored.clear();
        return f;
    }
    return f;
}
