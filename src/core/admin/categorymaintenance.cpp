#include "core/admin/categorymaintenance.h"

#include "core/data/database.h"

#include <functional>

namespace {
DbError inTransaction(Database &db, const std::function<DbError()> &body)
{
    if (DbError e = db.begin())
        return e;
    DbError e = body();
    if (!e)
        e = db.commit();
    if (e)
        db.rollback();
    return e;
}
} // namespace

DbError CategoryMaintenance::save(Database &db, const QStringList &list)
{
    return inTransaction(db, [&] {
        if (DbError e = db.execute(QStringLiteral("DELETE FROM categories")))
            return e;
        for (const QString &name : list) {
            if (DbError e = db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {name}))
                return e;
        }
        return DbError{};
    });
}

DbError CategoryMaintenance::hasItems(Database &db, const QString &name, bool *found)
{
    QVariant one;
    DbError e = db.scalar(QStringLiteral("SELECT 1 FROM items WHERE Category = ? LIMIT 1"), {name}, &one);
    *found = !e && one.isValid();
    return e;
}

DbError CategoryMaintenance::remove(Database &db, const QStringList &list, const QString &name, bool withItems)
{
    return inTransaction(db, [&] {
        if (withItems) {
            if (DbError e = db.execute(QStringLiteral("DELETE FROM items WHERE Category = ?"), {name}))
                return e;
        }
        return save(db, list);
    });
}

DbError CategoryMaintenance::rename(Database &db, const QStringList &list, const QString &oldName,
                                    const QString &newName)
{
    return inTransaction(db, [&] {
        if (DbError e = db.execute(QStringLiteral("UPDATE items SET Category = ?, ChangeCount = ChangeCount + 1 WHERE Category = ?"), {newName, oldName}))
            return e;
        return save(db, list);
    });
}
