#include "core/customers/unpaidinvoices.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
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

DbError UnpaidInvoices::readRow(const SelectedRows &q, UnpaidInvoice *row)
{
    constexpr qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    if (DbError e = StoredValue::whole(q, 0, low, high, &row->customerId))
        return e;
    if (DbError e = StoredValue::whole(q, 1, low, high, &row->quoteNum))
        return e;
    if (DbError e = StoredValue::money(q, 3, &row->total))
        return e;
    // Shown to the cent, and the total is the sum of what is shown.
    row->total = row->total.cents();
    const QString stored = q.text(2);
    row->date = QDate::fromString(QStringView(stored).left(10), Qt::ISODate);
    row->purchaseOrder = q.text(4).trimmed();
    row->customerName = customerName(q.text(5), q.text(6), q.text(7));
    return {};
}

UnpaidInvoices::Outcome UnpaidInvoices::find(int days, std::vector<UnpaidInvoice> *rows, Currency *total,
                                             DbError *error)
{
    rows->clear();
    *total = Currency();
    SelectedRows q;
    DbError e = m_state.db().select(q, statement(), {Clock::toStorage(cutoff(m_state.clock.now(), days))});
    while (!e && q.next()) {
        UnpaidInvoice row;
        if ((e = readRow(q, &row)))
            break;
        try {
            *total += row.total;
        } catch (const NumberError &overflow) {
            e = StoredValue::fromNumberError(overflow);
            break;
        }
        rows->push_back(std::move(row));
    }
    if (!e)
        e = q.error();
    q.finish();
    *error = e;
    if (e)
        return Outcome::Failed;
    return rows->empty() ? Outcome::NoData : Outcome::Found;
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
