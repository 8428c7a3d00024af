#include "core/admin/accountmaintenance.h"

#include "core/data/database.h"

DbError AccountMaintenance::add(Database &db, const QString &name)
{
    return db.execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name});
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
    // The row is found inside the transaction, so what is removed is what was found.
    QVariant rowid;
    if (DbError e = db.scalar(QStringLiteral("SELECT rowid FROM AccountNames WHERE Name = ? LIMIT 1"), {oldName}, &rowid)) {
        db.rollback();
        f.step = 0;
        f.error = e;
        return f;
    }
    if (!rowid.isValid()) {
        db.rollback();
        f.step = 3;
        return f;
    }
    if (DbError e = db.execute(QStringLiteral("UPDATE customers SET AcctName = ?, ChangeCount = ChangeCount + 1 WHERE AcctName = ?"), {newName, oldName},
                               &f.moved)) {
        db.rollback();
        f.step = 1;
        f.error = e;
        return f;
    }
    DbError e = db.execute(QStringLiteral("DELETE FROM AccountNames WHERE rowid = ?"), {rowid});
    if (!e)
        e = db.commit();
    if (e) {
        db.rollback();
        f.step = 2;
        f.error = e;
        return f;
    }
    return f;
}
