/*
 * Fills the application state in a fixed order: admin information, categories, then accounts. A
 * category failure is only recorded, while a failure in either of the others, or an empty account
 * list, ends the load.
 */
#include "core/data/sharedlists.h"

#include "core/app/appstate.h"
#include "core/data/database.h"

#include <QSqlError>

DbError SharedLists::loadCategories(Database &db, QStringList &out)
{
    out.clear();
    SelectedRows q;
    if (DbError e = db.select(q, QStringLiteral("SELECT Name FROM categories ORDER BY rowid")))
        return e;
    while (q.next())
        out << q.text(0);
    // next() also returns false on a failure, so the end of the loop alone doesn't prove that the
    // list is complete.
    if (q.error())
        return q.error();
    return {};
}

SharedLists::Outcome SharedLists::load(Database &db, AppState &state)
{
    Outcome out;
    out.step = 1;
    if ((out.error = state.adminInfo.load(db))) {
        out.kind = Outcome::Failed;
        return out;
    }
    out.categoryError = loadCategories(db, state.categoryList);
    out.step = 2;
    SelectedRows q;
    if ((out.error = db.select(q, QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid")))) {
        out.kind = Outcome::Failed;
        return out;
    }
    QStringList accounts;
    while (q.next())
        accounts << q.text(0).trimmed();
    if (q.error()) {
        out.error = q.error();
        out.kind = Outcome::Failed;
        return out;
    }
    if (accounts.isEmpty()) {
        out.kind = Outcome::NoAccounts;
        return out;
    }
    // Assigned only after a full, non-empty read, so earlier exits keep the previous accounts.
    state.accountList = accounts;
    return out;
}
