#pragma once

#include "core/data/dberror.h"

#include <QList>
#include <QString>
#include <QTypeInfo>

struct AppState;

/// One row of a customer's quote list.
struct QuoteListRow {
    QString quoteNum;
    QString date;           ///< "m/d/yyyy"
    QString purchaseOrder;  ///< trimmed
    bool invoiced = false;
    bool paid = false;
};
// Moved as bytes when a list of hundreds grows.
Q_DECLARE_TYPEINFO(QuoteListRow, Q_RELOCATABLE_TYPE);

/// A customer's quotes and invoices as the customers window lists them, newest
/// first, and the deletion of one of them. Nothing is shown here.
class CustomerQuoteList {
public:
    explicit CustomerQuoteList(AppState &state);

    /// The quotes of customer `number`, newest first (equal dates: higher number
    /// first); on a failure none.
    DbError openQuotes(const QString &number, QList<QuoteListRow> *rows);

    /// How a deletion ended; `*error` holds the file's failure.
    enum class Deletion {
        Deleted,
        Busy,      ///< the file could not be taken for the change
        NotFound,  ///< no quote has the number any more
        Failed,    ///< deleting or committing failed
    };
    /// Deletes one quote or invoice; its lines go with its row and no stock figure
    /// changes. Nothing is removed unless it returns Deleted.
    Deletion deleteQuote(const QString &quoteNum, DbError *error);

    static QString listStatement();

private:
    AppState &m_state;
};
