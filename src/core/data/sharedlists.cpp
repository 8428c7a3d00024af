#include "core/data/sharedlists.h"

#include "core/app/appstate.h"
#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

DbError SharedLists::loadCategories(Database &db, QStringList &out)
{
    out.clear();
    QSqlQuery q;
    if (DbError e = db.select(q, QStringLiteral("SELECT Name FROM categories ORDER BY rowid")))
        return e;
    while (q.next())
        out << q.value(0).toString();
    if (q.lastError().isValid())
        return DbError::fromSql(q.lastError());
    return {};
}

SharedLists::Outcome SharedLists::load(Database &db, AppState &state)
{
    Outcome out;
    out.step = 1;
    if ((out.error = state.AdminInfo.load(db))) {
        out.kind = Outcome::Failed;
        return out;
    }
    out.categoryError = loadCategories(db, state.CategoryList);
    out.step = 2;
    QSqlQuery q;
    if ((out.error = db.select(q, QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid")))) {
        out.kind = Outcome::Failed;
        return out;
    }
    QStringList accounts;
    while (q.next())
        accounts << q.value(0).toString().trimmed();
    if (q.lastError().isValid()) {
        out.error = DbError::fromSql(q.lastError());
        out.kind = Outcome::Failed;
        return out;
    }
    if (accounts.isEmpty()) {
        out.kind = Outcome::NoAccounts;
        return out;
    }
    state.AccountList = accounts;
    return out;
}
