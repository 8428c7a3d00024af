/*
 * Fills a QuoteRec with what its printed page needs, reading the customer first and the quote
 * second, and stops at the first problem. prepareByNumber looks up the customer and account from
 * the quote number, then joins the same path. After a failure the record may be partly filled, so
 * only an ok outcome makes it fit to print.
 */
#include "core/printing/printpreparation.h"

#include "core/app/appstate.h"
#include "core/quotes/quotestore.h"

#include <QSqlError>

namespace {

const QString &customerColumns()
{
    static const QString cols = QStringLiteral(
        "First_Name, Last_Name, Company, Street, City, State, Zip, Phone_Home, Phone_Work, Fax, "
        "SFirst_Name, SLast_Name, SStreet, SCity, SState, SZip, SPhone");
    return cols;
}

// Positions in the column list above; the two must keep the same order, since readCustomer fetches
// by index.
enum CustCol { CFirst, CLast, CCompany, CStreet, CCity, CState, CZip, CPhoneHome, CPhoneWork, CFax,
               CSFirst, CSLast, CSStreet, CSCity, CSState, CSZip, CSPhone };

// Text that reads as a whole number is bound as one: 007 becomes 7, while A12 goes in as it
// stands.
QVariant numberOrText(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(text);
}

} // namespace

PrintPreparation::PrintPreparation(AppState &state) : m_state(state) {}

PrintPreparation::Outcome PrintPreparation::prepareQuoteForPrint(QuoteRec &quote)
{
    // Lines left from an earlier load go first, so a failed customer read leaves none behind.
    quote.lines.clear();
    if (Outcome read = readCustomer(quote); !read.ok())
        return read;
    quote.isNew = false;
    if (const QuoteStore::LoadOutcome loaded = QuoteStore(m_state).loadQuote(quote); !loaded) {
        return {loaded.failure == QuoteStore::LoadFailure::NotFound ? Problem::QuoteNotFound : Problem::QuoteUnreadable,
                loaded.error};
    }
    if (quote.itemsMissing)
        return {Problem::ItemsMissing, {}};
    return {};
}

PrintPreparation::Outcome PrintPreparation::readCustomer(QuoteRec &quote)
{
    SelectedRows q;
    if (const DbError e = m_state.db().select(
            q, QStringLiteral("SELECT %1 FROM customers WHERE CustomerID = ?").arg(customerColumns()),
            {numberOrText(quote.customerId)}))
        return {Problem::CustomerUnreadable, e};
    // No row can mean an absent customer or a failed read; the query's own error, when there is
    // one, is the one passed on.
    if (!q.next())
        return {Problem::CustomerNotFound, q.error() ? q.error() : DbError::noCurrentRecord()};
    auto text = [&q](int col) { return q.text(col); };
    quote.custName = text(CFirst) + u' ' + text(CLast);
    quote.company = text(CCompany);
    quote.street = text(CStreet);
    quote.cityLine = text(CCity) + QStringLiteral(", ") + text(CState) + QStringLiteral("  ") + text(CZip);
    QString phone;
    if (!text(CPhoneWork).isEmpty())
        phone = QStringLiteral("  Work: ") + text(CPhoneWork);
    if (!text(CPhoneHome).isEmpty())
        phone += QStringLiteral("   Home: ") + text(CPhoneHome);
    if (!text(CFax).isEmpty())
        phone += QStringLiteral("  FAX: ") + text(CFax);
    quote.phoneLine = phone;
    quote.shipTo[0] = text(CSFirst) + u' ' + text(CSLast);
    quote.shipTo[1] = text(CSStreet);
    quote.shipTo[2] = text(CSCity) + QStringLiteral(", ") + text(CSState) + QStringLiteral("  ") + text(CSZip);
    quote.shipTo[3] = text(CSPhone);
    return {};
}

PrintPreparation::Outcome PrintPreparation::prepareByNumber(QuoteRec &quote)
{
    SelectedRows q;
    // The left join keeps a quote whose customer is gone, so that readCustomer reports the missing
    // customer instead of this lookup reporting a missing quote.
    DbError e = m_state.db().select(
        q, QStringLiteral("SELECT q.customerID, c.AcctName FROM quotes q "
                          "LEFT JOIN customers c ON c.CustomerID = q.customerID WHERE q.QuoteNum = ?"),
        {numberOrText(quote.quoteNum)});
    const bool found = !e && q.next();
    if (!e && !found)
        e = q.error();
    if (e)
        return {Problem::QuoteUnreadable, e};
    if (!found)
        return {Problem::QuoteNotFound, {}};
    quote.customerId = q.text(0);
    quote.acctName = q.text(1).trimmed();
    q.finish();
    return prepareQuoteForPrint(quote);
}
