#include "core/customers/customerquotelist.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/messenger.h"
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

bool CustomerQuoteList::OpenQuotes(const QString &number, QList<QuoteListRow> *rows)
{
    rows->clear();
    SelectedRows q;
    DbError e = m_state.db().select(q, listStatement(), {number.toLongLong()});
    while (!e && q.next()) {
        QuoteListRow row;
        row.QuoteNum = q.text(0);
        const QString stored = q.text(2);
        // Only the date part is shown.
        const QDate date = Clock::dateFromStorage(stored);
        row.Date = date.isValid() ? Clock::formatMdy(date) : stored;
        row.PurchaseOrder = q.text(3).trimmed();
        row.Invoiced = q.value(5).toInt() != 0;
        row.Paid = q.value(6).toInt() != 0;
        rows->append(std::move(row));
    }
    if (!e)
        e = q.error();
    q.finish();
    if (e) {
        rows->clear();
        m_state.messenger->alert(BusyQuotesMsg() + u':' + e.description, QStringLiteral("Cancelled"),
                                 MsgIcon::Information);
        return false;
    }
    return true;
}

bool CustomerQuoteList::deleteQuote(const QString &quoteNum)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    const qint64 number = quoteNum.toLongLong();
    Transaction t(db);
    if (t.begin()) {
        msg.alert(BusyQuotesMsg(), QStringLiteral("Canceled"), MsgIcon::Information);
        return false;
    }
    auto fail = [&](const QString &text) {
        t.rollback();
        msg.alert(text, QStringLiteral("UPDATE ERROR"), MsgIcon::Exclamation);
        return false;
    };
    int removed = 0;
    DbError e = FrozenLineStore::removeFor(db, QStringLiteral("QuoteNum = ?"), {number});
    if (!e)
        e = db.execute(QStringLiteral("DELETE FROM quotes WHERE QuoteNum = ?"), {number}, &removed);
    if (e) {
        return fail(e.isBusy() ? QStringLiteral("Could not delete quote at this time")
                               : QString::number(e.number) + u' ' + e.description);
    }
    if (removed == 0)
        return fail(QStringLiteral("this quote not found in Quotes list"));
    if (DbError e = t.commit())
        return fail(e.isBusy() ? QStringLiteral("Could not delete quote at this time")
                               : QString::number(e.number) + u' ' + e.description);
    return true;
}
