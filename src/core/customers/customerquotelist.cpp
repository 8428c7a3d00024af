/*
 * Reads one customer's quotes into display rows and deletes single quotes inside a transaction.
 * Both paths turn the number's text into an integer before binding it, and both report the
 * database's error to the caller. The object keeps no rows itself, so a list read before a
 * deletion must be read again or adjusted by the caller.
 */
#include "core/customers/customerquotelist.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/transaction.h"
#include "core/quotes/frozenlinestore.h"

#include <QSqlError>

CustomerQuoteList::CustomerQuoteList(AppState &state) : m_state(state) {}

QString CustomerQuoteList::listStatement()
{
    // The (customerID, Date) index gives the newest-first order without sorting.
    return QStringLiteral("SELECT QuoteNum, customerID, Date, PurchaseOrder, total, Invoiced, Paid "
                          "FROM quotes WHERE customerID = ? ORDER BY Date DESC, QuoteNum DESC");
}

DbError CustomerQuoteList::openQuotes(const QString &number, QList<QuoteListRow> *rows)
{
    rows->clear();
    SelectedRows q;
    DbError e = m_state.db().select(q, listStatement(), {number.toLongLong()});
    while (!e && q.next()) {
        QuoteListRow row;
        row.quoteNum = q.text(0);
        const QString stored = q.text(2);
        // Only the date part is shown.
        const QDate date = Clock::dateFromStorage(stored);
        // A date that cannot be parsed is shown as stored, so the row still appears.
        row.date = date.isValid() ? Clock::formatMdy(date) : stored;
        row.purchaseOrder = q.text(3).trimmed();
        row.invoiced = q.value(5).toInt() != 0;
        row.paid = q.value(6).toInt() != 0;
        rows->append(std::move(row));
    }
    // next() is false at the end of the rows and on a failure alike; only the error tells them
    // apart.
    if (!e)
        e = q.error();
    q.finish();
    // A failure halfway would otherwise leave a shortened list that looks complete.
    if (e)
        rows->clear();
    return e;
}

CustomerQuoteList::Deletion CustomerQuoteList::deleteQuote(const QString &quoteNum, DbError *error)
{
    Database &db = m_state.db();
    const qint64 number = quoteNum.toLongLong();
    Transaction t(db);
    if ((*error = t.begin()))
        return Deletion::Busy;
    const auto fail = [&](Deletion why) {
        static_cast<void>(t.rollback()); // the failure reported is the one that counts
        return why;
    };
    int removed = 0;
    *error = FrozenLineStore::removeFor(db, QStringLiteral("QuoteNum = ?"), {number});
    if (!*error)
        *error = db.execute(QStringLiteral("DELETE FROM quotes WHERE QuoteNum = ?"), {number}, &removed);
    if (*error)
        return fail(Deletion::Failed);
    // No quote row matched, so the line removal is undone too, and the error stays empty.
    if (removed == 0)
        return fail(Deletion::NotFound);
    if ((*error = t.commit()))
        return fail(Deletion::Failed);
    return Deletion::Deleted;
}
