/*
 * Changes the category list and the items filed under it. Each change is a lambda handed to
 * `inTransaction`, which loads the stored list, lets the lambda check and write, then commits, or
 * rolls back on an error or a refusal. The lambda signals a refusal through its pointer and
 * returns no error, so the two stay distinct.
 */
#include "core/admin/categorymaintenance.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"

#include <functional>

namespace {

using Outcome = CategoryMaintenance::Outcome;
using Refusal = CategoryMaintenance::Refusal;

/// Runs `body` on the list as stored inside one transaction; a refusal changes
/// nothing, and the outcome carries the list as stored when the transaction ends.
Outcome inTransaction(Database &db, const std::function<DbError(const QStringList &stored, Refusal *refused)> &body)
{
    // A failed begin returns at once because there is no transaction to roll back.
    Outcome out;
    if ((out.error = db.begin()))
        return out;
    QStringList stored;
    out.error = SharedLists::loadCategories(db, stored);
    if (!out.error)
        out.error = body(stored, &out.refused);
    // Loaded again before the transaction ends, so the caller gets the list with its own change in
    // it and no other writer's change can slip in between.
    if (!out.error)
        out.error = SharedLists::loadCategories(db, out.stored);
    if (!out.error)
        out.error = out.refused == Refusal::None ? db.commit() : DbError{};
    if (out.error)
        static_cast<void>(db.rollback()); // the failure above is the one to report
    else if (out.refused != Refusal::None)
        out.error = db.rollback();
    // The list may have been filled before a commit or rollback failed; clearing it keeps an
    // unconfirmed list from being shown.
    if (out.error)
        out.stored.clear();
    return out;
}

} // namespace

Outcome CategoryMaintenance::add(Database &db, const QString &name, const QString &before)
{
    const QString trimmed = name.trimmed();
    return inTransaction(db, [&](const QStringList &stored, Refusal *refused) -> DbError {
        // The comparison is exact, so names differing only in case count as different.
        if (stored.contains(trimmed)) {
            *refused = Refusal::Exists;
            return {};
        }
        if (!stored.contains(before)) {
            *refused = Refusal::NotFound;
            return {};
        }
        // The stored order is the rows' order: the new row and those from the
        // insertion point on are written after the ones before it, which stay.
        QVariant from;
        // Takes the first row of that name, which matches `indexOf` below should the name be
        // stored twice.
        if (DbError e = db.scalar(QStringLiteral("SELECT MIN(rowid) FROM categories WHERE Name = ?"), {before}, &from))
            return e;
        if (DbError e = db.execute(QStringLiteral("DELETE FROM categories WHERE rowid >= ?"), {from}))
            return e;
        // With A, B, Service stored, adding X before B deletes B and Service and inserts X, B,
        // Service, giving A, X, B, Service. The tail comes from the list loaded in this same
        // transaction, so no deleted row is lost.
        const QStringList tail = QStringList{trimmed} + stored.mid(stored.indexOf(before));
        for (const QString &n : tail) {
            if (DbError e = db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {n}))
                return e;
        }
        return {};
    });
}

DbError CategoryMaintenance::hasItems(Database &db, const QString &name, bool *found)
{
    QVariant one;
    // One matching row is enough; without a match the value stays invalid, which reads as no
    // items.
    DbError e = db.scalar(QStringLiteral("SELECT 1 FROM items WHERE Category = ? LIMIT 1"), {name}, &one);
    *found = !e && one.isValid();
    return e;
}

Outcome CategoryMaintenance::remove(Database &db, const QString &name, bool withItems)
{
    return inTransaction(db, [&](const QStringList &stored, Refusal *refused) -> DbError {
        if (name == Schema::serviceCategory()) {
            *refused = Refusal::Service;
            return {};
        }
        if (!stored.contains(name)) {
            *refused = Refusal::NotFound;
            return {};
        }
        bool items = false;
        // Asked again inside the transaction, so items filed since the user was asked are still
        // noticed and lead to HasItems.
        if (DbError e = hasItems(db, name, &items))
            return e;
        if (items && !withItems) {
            *refused = Refusal::HasItems;
            return {};
        }
        if (items) {
            if (DbError e = db.execute(QStringLiteral("DELETE FROM items WHERE Category = ?"), {name}))
                return e;
        }
        return db.execute(QStringLiteral("DELETE FROM categories WHERE Name = ?"), {name});
    });
}

Outcome CategoryMaintenance::rename(Database &db, const QString &oldName, const QString &newName)
{
    const QString trimmed = newName.trimmed();
    return inTransaction(db, [&](const QStringList &stored, Refusal *refused) -> DbError {
        if (oldName == Schema::serviceCategory()) {
            *refused = Refusal::Service;
            return {};
        }
        if (!stored.contains(oldName)) {
            *refused = Refusal::NotFound;
            return {};
        }
        // A new name equal to the old one after trimming is refused here too, as it is in the
        // list.
        if (stored.contains(trimmed)) {
            *refused = Refusal::Exists;
            return {};
        }
        // Items move along with the category in one transaction, so none is left under a name that
        // no longer exists.
        if (DbError e = db.execute(QStringLiteral("UPDATE items SET Category = ?, ChangeCount = ChangeCount + 1 "
                                                  "WHERE Category = ?"),
                                   {trimmed, oldName}))
            return e;
        // Updating the row instead of replacing it keeps its rowid, and with it the category's
        // place in the list.
        return db.execute(QStringLiteral("UPDATE categories SET Name = ? WHERE Name = ?"), {trimmed, oldName});
    });
}
