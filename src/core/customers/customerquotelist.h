#pragma once

#include <QList>
#include <QString>
#include <QTypeInfo>

struct AppState;

/// One row of a customer's quote list.
struct QuoteListRow {
    QString QuoteNum;
    QString Date;           ///< "m/d/yyyy"
    QString PurchaseOrder;  ///< trimmed
    bool Invoiced = false;
    bool Paid = false;
};
// Moved as bytes when a list of hundreds grows.
Q_DECLARE_TYPEINFO(QuoteListRow, Q_RELOCATABLE_TYPE);

/// A customer's quotes and invoices as the customers window lists them, newest
/// first, and the deletion of one of them. Failures are reported here.
class CustomerQuoteList {
public:
    explicit CustomerQuoteList(AppState &state);

    static QString BusyQuotesMsg() { return QStringLiteral("Can't access quotes, may be busy"); }

    /// The quotes of customer `number`, newest first (equal dates: higher number
    /// first). On a failure: beep, BusyQuotesMsg + ":" + description, title
    /// "Cancelled"; returns false.
    bool OpenQuotes(const QString &number, QList<QuoteListRow> *rows);

    /// Deletes one quote or invoice; its lines go with its row and no stock figure
    /// changes. Failures: BusyQuotesMsg (title "Canceled") when the file is busy,
    /// "this quote not found in Quotes list", "Could not delete quote at this time"
    /// or the error number and description (title "UPDATE ERROR").
    bool deleteQuote(const QString &quoteNum);

    static QString listStatement();

private:
    AppState &m_state;
};
