#include "core/customers/unpaidinvoices.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/messenger.h"
#include "core/customers/customerrec.h"
#include "core/data/storedvalue.h"

#include <QLocale>
#include <QSqlError>
#include <limits>

UnpaidInvoices::UnpaidInvoices(AppState &state) : m_state(state) {}

QDateTime UnpaidInvoices::cutoff(const QDateTime &now, int days)
{
    // A zone-free day start: it exists on every day, also where clocks skip midnight.
    return Clock::at(now.date().addDays(-days));
}

QString UnpaidInvoices::customerName(const QString &company, const QString &first, const QString &last)
{
    if (!company.trimmed().isEmpty())
        return company.trimmed();
    return (first.trimmed() + u' ' + last.trimmed()).trimmed();
}

QString UnpaidInvoices::statement()
{
    // Nearly every invoice is older than the cut-off, so the matches are read in
    // file order and sorted: through the index on Date or customerID the engine
    // would jump about the file once per row, many times slower on a big file. The
    // two expressions keep those indexes out of the plan; the engine reads the
    // index that holds only the unpaid invoices instead.
    // The customer's names come by the unique customer number, one look-up per invoice.
    return QStringLiteral("SELECT q.customerID, q.QuoteNum, q.Date, q.total, q.PurchaseOrder, c.Company, "
                          "c.First_Name, c.Last_Name FROM quotes q "
                          "LEFT JOIN customers c ON c.CustomerID = q.customerID "
                          "WHERE q.Invoiced <> 0 AND q.Paid = 0 AND q.Date || '' < ? "
                          "ORDER BY q.customerID + 0, q.QuoteNum");
}

UnpaidInvoices::Outcome UnpaidInvoices::Find(int days, std::vector<UnpaidInvoice> *rows, Currency *total)
{
    Messenger &msg = *m_state.messenger;
    BusyPointer busy(msg);
    std::vector<UnpaidInvoice> found;
    Currency sum;
    SelectedRows q;
    DbError e = m_state.db().select(q, statement(), {Clock::toStorage(cutoff(m_state.clock.now(), days))});
    constexpr qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    while (!e && q.next()) {
        UnpaidInvoice row;
        if ((e = StoredValue::whole(q, 0, low, high, &row.CustomerID))
            || (e = StoredValue::whole(q, 1, low, high, &row.QuoteNum))
            || (e = StoredValue::money(q, 3, &row.Total)))
            break;
        // Shown to the cent, and the total is the sum of what is shown.
        row.Total = row.Total.cents();
        const QString stored = q.text(2);
        row.Date = QDate::fromString(QStringView(stored).left(10), Qt::ISODate);
        row.PurchaseOrder = q.text(4).trimmed();
        row.CustomerName = customerName(q.text(5), q.text(6), q.text(7));
        try {
            sum += row.Total;
        } catch (const NumberError &overflow) {
            e = StoredValue::fromNumberError(overflow);
            break;
        }
        found.push_back(std::move(row));
    }
    if (!e)
        e = q.error();
    q.finish();
    busy.restore();
    if (e) {
        msg.alert(e.description, QStringLiteral("ERROR"), MsgIcon::Exclamation);
        *rows = std::move(found);
        *total = sum;
        return Outcome::Failed;
    }
    if (found.empty()) {
        msg.alert(QStringLiteral("No data is available"));
        rows->clear();
        *total = Currency();
        return Outcome::NoData;
    }
    *rows = std::move(found);
    *total = sum;
    return Outcome::Found;
}

QString UnpaidInvoices::summary(qsizetype count, Currency total, const QLocale &locale)
{
    QString figure = total.display(locale);
    const bool negative = figure.startsWith(locale.negativeSign());
    if (negative)
        figure.remove(0, locale.negativeSign().size());
    return QStringLiteral("%1 %2, %3$%4 unpaid")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("invoice") : QStringLiteral("invoices"),
             negative ? locale.negativeSign() : QString(), figure);
}

CustomerRecords::Read UnpaidInvoices::openCustomer(const QString &number, CustomerRec &buf)
{
    Messenger &msg = *m_state.messenger;
    bool found = false;
    if (CustomerRecords(m_state).fetch(number, buf, &found)) {
        msg.alert(QStringLiteral("Unable to obtain data"), QString(), MsgIcon::Information);
        return CustomerRecords::Read::Failed;
    }
    if (!found) {
        msg.alert(QStringLiteral("Customer ") + number + QStringLiteral(" not located"), QString(),
                  MsgIcon::Information);
        return CustomerRecords::Read::NotFound;
    }
    return CustomerRecords::Read::Found;
}
