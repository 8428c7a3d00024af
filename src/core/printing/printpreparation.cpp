#include "core/printing/printpreparation.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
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

enum CustCol { CFirst, CLast, CCompany, CStreet, CCity, CState, CZip, CPhoneHome, CPhoneWork, CFax,
               CSFirst, CSLast, CSStreet, CSCity, CSState, CSZip, CSPhone };

QVariant numberOrText(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(text);
}

DbError noCurrentRecord()
{
    return DbError::make(3021, QStringLiteral("No current record."));
}

// Why a quote was not read: the words of the quote editor's callers.
void tellNotRead(Messenger &messenger, const QuoteStore::LoadOutcome &read, const QString &quoteNum)
{
    if (read.failure == QuoteStore::LoadFailure::NotFound)
        messenger.alert(QStringLiteral("Quote ") + quoteNum + QStringLiteral(" not found, possibly deleted"),
                        QStringLiteral("ERROR"), MsgIcon::Exclamation);
    else
        messenger.alert(QStringLiteral("Error filling quote:") + read.error.description, QStringLiteral("ERROR"),
                        MsgIcon::Exclamation);
}

} // namespace

PrintPreparation::PrintPreparation(AppState &state) : m_state(state) {}

bool PrintPreparation::PrepareQuoteForPrint(QuoteRec &quote)
{
    Messenger &messenger = *m_state.messenger;
    for (auto &row : quote.Items) {
        for (int c = QuoteRec::CellCategory; c <= QuoteRec::CellQty; ++c)
            row[size_t(c)].clear();
    }

    {
        SelectedRows q;
        if (const DbError e = m_state.db().select(
                q, QStringLiteral("SELECT %1 FROM customers WHERE CustomerID = ?").arg(customerColumns()),
                {numberOrText(quote.CustomerID)})) {
            messenger.alert(QStringLiteral("Can't open customer table:") + e.description);
            return false;
        }
        if (!q.next()) {
            const DbError e = q.error() ? q.error() : noCurrentRecord();
            messenger.alert(QStringLiteral("Can't find customer:") + e.description);
            return false;
        }
        auto text = [&q](int col) { return q.text(col); };
        quote.CustName = text(CFirst) + u' ' + text(CLast);
        quote.Company = text(CCompany);
        quote.Street = text(CStreet);
        quote.CityLine = text(CCity) + QStringLiteral(", ") + text(CState) + QStringLiteral("  ") + text(CZip);
        QString phone;
        if (!text(CPhoneWork).isEmpty())
            phone = QStringLiteral("  Work: ") + text(CPhoneWork);
        if (!text(CPhoneHome).isEmpty())
            phone += QStringLiteral("   Home: ") + text(CPhoneHome);
        if (!text(CFax).isEmpty())
            phone += QStringLiteral("  FAX: ") + text(CFax);
        quote.PhoneLine = phone;
        quote.ShipTo[0] = text(CSFirst) + u' ' + text(CSLast);
        quote.ShipTo[1] = text(CSStreet);
        quote.ShipTo[2] = text(CSCity) + QStringLiteral(", ") + text(CSState) + QStringLiteral("  ") + text(CSZip);
        quote.ShipTo[3] = text(CSPhone);
    }

    quote.IsNew = false;
    if (const QuoteStore::LoadOutcome loaded = QuoteStore(m_state).LoadQuote(quote); !loaded) {
        tellNotRead(messenger, loaded, quote.QuoteNum);
        return false;
    }
    if (quote.ItemsMissing) {
        messenger.alert(QStringLiteral("Print cancelled, items missing"), QStringLiteral("ERROR"),
                        MsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool PrintPreparation::PrepareByNumber(QuoteRec &quote)
{
    Messenger &messenger = *m_state.messenger;
    SelectedRows q;
    DbError e = m_state.db().select(
        q, QStringLiteral("SELECT q.customerID, c.AcctName FROM quotes q "
                          "LEFT JOIN customers c ON c.CustomerID = q.customerID WHERE q.QuoteNum = ?"),
        {numberOrText(quote.QuoteNum)});
    const bool found = !e && q.next();
    if (!e && !found)
        e = q.error();
    if (e || !found) {
        tellNotRead(messenger, {e ? QuoteStore::LoadFailure::Unreadable : QuoteStore::LoadFailure::NotFound, e},
                    quote.QuoteNum);
        return false;
    }
    quote.CustomerID = q.text(0);
    quote.AcctName = q.text(1).trimmed();
    q.finish();
    return PrepareQuoteForPrint(quote);
}
