#include "core/customers/customerrecords.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

CustomerRecords::CustomerRecords(AppState &state) : m_state(state) {}

CustomerRecords::Read CustomerRecords::read(const QString &number, CustomerSummary *out)
{
    Messenger &msg = *m_state.messenger;
    QSqlQuery q;
    DbError e = m_state.db().select(
        q, QStringLiteral("SELECT Margin, Taxable, CustomerID, AcctName FROM customers WHERE CustomerID = ?"),
        {number.toLongLong()});
    bool found = false;
    if (!e) {
        found = q.next();
        if (found) {
            out->Margin = q.isNull(0) ? QString() : q.value(0).toString();
            out->Taxable = q.value(1).toInt() != 0;
            out->CustomerID = q.value(2).toString();
            out->AcctName = q.isNull(3) ? QString() : q.value(3).toString();
        } else if (q.lastError().isValid()) {
            e = DbError::fromSql(q.lastError());
        }
    }
    q.finish();
    if (e) {
        msg.alert(BusyCustMsg() + e.description, QString(), MsgIcon::Exclamation);
        return Read::Failed;
    }
    if (!found) {
        msg.alert(QStringLiteral("Customer not found"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return Read::NotFound;
    }
    return Read::Found;
}

QString CustomerRecords::deleteCustomerStatement()
{
    return QStringLiteral("DELETE FROM customers WHERE CustomerID = ?");
}

QString CustomerRecords::deleteQuotesStatement()
{
    return QStringLiteral("DELETE FROM quotes WHERE customerID = ?");
}

bool CustomerRecords::remove(const QString &number)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    const qint64 id = number.toLongLong();
    BusyPointer busy(msg);
    Transaction t(db);
    // Every failure rolls the whole deletion back before it is reported.
    auto fail = [&](const QString &text, const QString &title = QStringLiteral("UPDATE ERROR")) {
        t.rollback();
        busy.restore();
        msg.alert(text, title, MsgIcon::Exclamation);
        return false;
    };

    if (DbError e = t.begin())
        return fail(QStringLiteral("Customer could not be found:") + e.description);
    QVariant exists;
    if (DbError e = db.scalar(QStringLiteral("SELECT 1 FROM customers WHERE CustomerID = ?"), {id}, &exists))
        return fail(BusyCustMsg() + e.description, QString());
    if (!exists.isValid())
        return fail(QStringLiteral("Customer not found"), QStringLiteral("ERROR"));
    // Every quote of the customer goes, also one another copy added since the list was read.
    int removed = 0;
    if (DbError e = db.execute(deleteQuotesStatement(), {id}, &removed))
        return fail(QStringLiteral("Quotes could not be removed:%1 ").arg(removed) + e.description);
    if (DbError e = db.execute(deleteCustomerStatement(), {id}))
        return fail(QStringLiteral("Customer could not be deleted:") + e.description);
    if (DbError e = t.commit())
        return fail(QStringLiteral("Unable to save changes:") + e.description);
    return true;
}
