#include "core/quotes/invoicing.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/messenger.h"
#include "core/data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace {

DbError noCurrentRecord()
{
    return DbError::make(3021, QStringLiteral("No current record."));
}

DbError numberFailure(const NumberError &e)
{
    return DbError::make(e.what() == std::string("Overflow") ? 6 : 13, QString::fromUtf8(e.what()));
}

// A quantity text as a long integer: a strict number, rounded half to even.
qint64 wholeQuantity(const QString &text)
{
    const qint64 raw = Currency::parse(text).raw();
    qint64 whole = raw / Currency::Scale;
    const qint64 rest = raw % Currency::Scale;
    const qint64 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > Currency::Scale || (twice == Currency::Scale && whole % 2 != 0))
        whole += raw < 0 ? -1 : 1;
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        throw NumberError::overflow();
    return whole;
}

qint64 checkedCount(qint64 value)
{
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        throw NumberError::overflow();
    return value;
}

} // namespace

Invoicing::Invoicing(AppState &state) : m_state(state) {}

bool Invoicing::ApplyInvoice(QuoteRec &quote, bool undo)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    BusyPointer busy(msg);
    const AdminRecord &admin = m_state.AdminInfo;
    bool warn = false;
    QDateTime invoiceDate;

    const auto body = [&]() -> DbError {
        warn = false;
        bool ok = false;
        const qint64 number = quote.QuoteNum.trimmed().toLongLong(&ok);
        if (!ok)
            return noCurrentRecord();
        QSqlQuery row;
        if (DbError e = db.select(row, QStringLiteral("SELECT Date FROM quotes WHERE QuoteNum = ?"), {number}))
            return e;
        if (!row.next())
            return row.lastError().isValid() ? DbError::fromSql(row.lastError()) : noCurrentRecord();
        QDateTime quoteDate = row.isNull(0) ? QDateTime() : Clock::fromStorage(row.value(0).toString());
        row.finish();

        QVariantList values{undo ? 0 : 1};
        QString sql = QStringLiteral("UPDATE quotes SET Invoiced = ? WHERE QuoteNum = ?");
        if (!undo) {
            invoiceDate = m_state.clock.now();
            quoteDate = invoiceDate;
            sql = QStringLiteral("UPDATE quotes SET Invoiced = ?, Date = ? WHERE QuoteNum = ?");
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

        try {
            for (int k = 0; k <= quote.ItemTop && k < QuoteRec::Rows; ++k) {
                const auto &cells = quote.Items[k];
                QVariantList item;
                bool found = false;
                if (DbError e = db.row(QStringLiteral("SELECT Category, NumSold, NumOnHand FROM items "
                                                      "WHERE ItemNum = ?"),
                                       {cells[QuoteRec::CellItemNum]}, &item, &found))
                    return e;
                if (!found)
                    continue;  // the item left the catalogue
                const QString category = item.at(0).toString().trimmed();
                qint64 sold = item.at(1).toLongLong();
                qint64 onHand = item.at(2).toLongLong();

                qint64 qty = wholeQuantity(cells[QuoteRec::CellQty]);
                if (undo)
                    qty = -qty;
                if (sales && sold > -CounterBound && sold < CounterBound)
                    sold += qty;
                if (admin.InvTracking && category != QLatin1String("Service")) {
                    if (!undo && (onHand < -CounterBound || onHand > CounterBound))
                        warn = true;
                    else
                        onHand = checkedCount(onHand - qty);
                }
                if (DbError e = db.execute(QStringLiteral("UPDATE items SET NumSold = ?, NumOnHand = ? "
                                                          "WHERE ItemNum = ?"),
                                           {sold, onHand, cells[QuoteRec::CellItemNum]}))
                    return e;
            }
        } catch (const NumberError &e) {
            return numberFailure(e);
        }
        return {};
    };

    m_lastError = Transaction::run(db, body);
    busy.restore();
    if (m_lastError) {
        msg.alert(m_lastError.description);
        return false;
    }
    quote.Invoiced = !undo;
    if (!undo)
        quote.Date = Clock::formatMdy(invoiceDate);
    if (warn)
        msg.alert(warningText(), QStringLiteral("WARNING"), MsgIcon::Exclamation);
    return true;
}

DbError Invoicing::SetPaid(const QString &quoteNum, bool paid)
{
    bool ok = false;
    const qint64 number = quoteNum.trimmed().toLongLong(&ok);
    if (!ok)
        return noCurrentRecord();
    return Transaction::run(m_state.db(), [&]() -> DbError {
        int changed = 0;
        if (DbError e = m_state.db().execute(QStringLiteral("UPDATE quotes SET Paid = ? WHERE QuoteNum = ?"),
                                             {paid ? 1 : 0, number}, &changed))
            return e;
        return changed == 0 ? noCurrentRecord() : DbError();
    });
}
