#include "core/quotes/invoicing.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/messenger.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/quotestore.h"

#include <QHash>
#include <limits>

namespace {

DbError noCurrentRecord()
{
    return DbError::make(3021, QStringLiteral("No current record."));
}

DbError changedBy(const QString &text)
{
    return DbError::make(DbError::Changed, text);
}

DbError checkedCount(qint64 value, qint64 &out)
{
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return StoredValue::overflow();
    out = value;
    return {};
}

// The quote as stored now, into the caller's copy, so its list row can show it.
void takeStatus(QuoteRec &quote, const QuoteStore::StoredState &stored)
{
    quote.Invoiced = stored.invoiced;
    quote.Paid = stored.paid;
    quote.ChangeCount = stored.changeCount;
    if (stored.date.isValid())
        quote.Date = Clock::formatMdy(stored.date);
}

} // namespace

Invoicing::Invoicing(AppState &state) : m_state(state) {}

bool Invoicing::ApplyInvoice(QuoteRec &quote, bool undo)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    BusyPointer busy(msg);
    const AdminRecord &admin = m_state.AdminInfo;
    QuoteStore store(m_state);
    QuoteStore::StoredState stored;
    bool warn = false;
    QDateTime invoiceDate;

    const auto body = [&]() -> DbError {
        warn = false;
        bool ok = false;
        const qint64 number = quote.QuoteNum.trimmed().toLongLong(&ok);
        if (!ok)
            return noCurrentRecord();
        // Decide from the stored quote, never from what a window showed earlier.
        if (DbError e = store.readStoredState(number, stored))
            return e;
        if (!stored.found)
            return noCurrentRecord();
        if (!undo && stored.invoiced)
            return changedBy(QStringLiteral("Quote %1 was already invoiced by another user.").arg(number));
        if (undo && !stored.invoiced)
            return changedBy(QStringLiteral("Invoice %1 was already taken back by another user.").arg(number));
        if (undo && stored.paid)
            return changedBy(QStringLiteral("Invoice %1 was marked paid by another user; set it as not paid first.")
                                 .arg(number));

        QDateTime quoteDate = stored.date;
        QVariantList values{undo ? 0 : 1};
        QString sql = QStringLiteral("UPDATE quotes SET Invoiced = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?");
        if (!undo) {
            invoiceDate = m_state.clock.now();
            quoteDate = invoiceDate;
            sql = QStringLiteral("UPDATE quotes SET Invoiced = ?, Date = ?, ChangeCount = ChangeCount + 1 "
                                 "WHERE QuoteNum = ?");
            values << Clock::toStorage(invoiceDate);
        }
        values << number;
        if (DbError e = db.execute(sql, values))
            return e;

        // Taking back an invoice counted before the last reset of the sales counts
        // leaves those counts alone.
        const bool sales = !(undo && quoteDate.isValid() && admin.ItemsResetDate.isValid()
                             && quoteDate < admin.ItemsResetDate);
        if (!sales && !admin.InvTracking)
            return {};

        // The stored lines are the ones the stock moves by. Their items are read in one
        // statement and each is written once, with every line of it counted in order.
        struct Counts {
            QString category;
            QVariant sold, onHand;
            bool moved = false;
        };
        QHash<QString, Counts> items;
        QStringList order;
        QVariantList numbers;
        for (const FrozenLine &line : stored.lines) {
            if (!numbers.contains(line.itemNum))
                numbers << line.itemNum;
        }
        // One text per number of items, each prepared once.
        QString read = QStringLiteral("SELECT ItemNum, Category, NumSold, NumOnHand FROM items WHERE ItemNum IN (?");
        for (qsizetype k = 1; k < numbers.size(); ++k)
            read += QStringLiteral(",?");
        read += u')';
        if (DbError e = numbers.isEmpty() ? DbError() : db.readRows(read, numbers, [&](const StoredRow &row) -> DbError {
                items.insert(row.value(0).toString(),
                             {row.value(1).toString().trimmed(), row.value(2), row.value(3), false});
                return {};
            }))
            return e;
        for (const FrozenLine &line : stored.lines) {
            const auto it = items.find(line.itemNum);
            if (it == items.end())
                continue;  // the item left the catalogue
            qint64 sold = 0, onHand = 0;
            if (DbError e = StoredValue::count(it->sold, &sold))
                return e;
            if (DbError e = StoredValue::count(it->onHand, &onHand))
                return e;
            qint64 qty = line.quantity;
            if (undo)
                qty = -qty;
            if (sales && sold > -CounterBound && sold < CounterBound) {
                if (DbError e = checkedCount(sold + qty, sold))
                    return e;
            }
            if (admin.InvTracking && it->category != QLatin1String("Service")) {
                if (!undo && (onHand < -CounterBound || onHand > CounterBound))
                    warn = true;
                else if (DbError e = checkedCount(onHand - qty, onHand))
                    return e;
            }
            it->sold = sold;
            it->onHand = onHand;
            if (!it->moved)
                order << line.itemNum;
            it->moved = true;
        }
        for (const QString &itemNum : order) {
            const Counts &c = items[itemNum];
            if (DbError e = db.execute(QStringLiteral("UPDATE items SET NumSold = ?, NumOnHand = ?, "
                                                      "ChangeCount = ChangeCount + 1 WHERE ItemNum = ?"),
                                       {c.sold, c.onHand, itemNum}))
                return e;
        }
        return {};
    };

    m_lastError = Transaction::run(db, body);
    busy.restore();
    if (m_lastError.isChanged()) {
        // Nothing changed: the caller's row shows what is stored now.
        takeStatus(quote, stored);
        msg.alert(m_lastError.description, QString(), MsgIcon::Information);
        return false;
    }
    if (m_lastError) {
        msg.alert(m_lastError.description);
        return false;
    }
    quote.Invoiced = !undo;
    quote.Paid = stored.paid;
    quote.ChangeCount = stored.changeCount + 1;
    if (!undo)
        quote.Date = Clock::formatMdy(invoiceDate);
    if (warn)
        msg.alert(warningText(), QStringLiteral("WARNING"), MsgIcon::Exclamation);
    return true;
}

DbError Invoicing::SetPaid(QuoteRec &quote, bool paid)
{
    bool ok = false;
    const qint64 number = quote.QuoteNum.trimmed().toLongLong(&ok);
    if (!ok)
        return noCurrentRecord();
    QuoteStore store(m_state);
    QuoteStore::StoredState stored;
    const DbError e = Transaction::run(m_state.db(), [&]() -> DbError {
        // The lines play no part in the paid mark.
        if (DbError e = store.readStoredState(number, stored, false))
            return e;
        if (!stored.found)
            return noCurrentRecord();
        if (!stored.invoiced)
            return changedBy(QStringLiteral("Quote %1 is not an invoice: another user took the invoice back.")
                                 .arg(number));
        if (stored.paid == paid)
            return changedBy((paid ? QStringLiteral("Invoice %1 was already marked paid by another user.")
                                   : QStringLiteral("Invoice %1 was already marked not paid by another user."))
                                 .arg(number));
        return m_state.db().execute(
            QStringLiteral("UPDATE quotes SET Paid = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?"),
            {paid ? 1 : 0, number});
    });
    if (!e) {
        stored.paid = paid;
        ++stored.changeCount;
    }
    if (!e || e.isChanged())
        takeStatus(quote, stored);
    return e;
}
