#pragma once

#include "core/common/currency.h"
#include "core/data/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class QLocale;
struct AppState;
class SelectedRows;

/// One invoice of the unpaid list.
struct UnpaidInvoice {
    qint64 customerId = 0;
    qint64 quoteNum = 0;
    QDate date;  ///< the invoice date (its day; invalid when the stored text is no date)
    Currency total;
    QString purchaseOrder;
    QString customerName;  ///< empty when the customer is no longer on file
};

/// The invoices that are invoiced and not paid, dated before a cut-off some days
/// back, by customer number. Nothing is shown here.
class UnpaidInvoices {
public:
    enum class Outcome {
        Found,   ///< rows hold the invoices
        NoData,  ///< no invoice is that old and unpaid
        Failed,  ///< the file failed: rows hold those read before it
    };

    explicit UnpaidInvoices(AppState &state);

    /// The cut-off for `days`: the start of the calendar day `days` days before
    /// `now`. An invoice dated on that day itself is not before it.
    static QDateTime cutoff(const QDateTime &now, int days);
    static QString statement();
    /// Who an invoice is for, at a glance: the company, else the person's names.
    static QString customerName(const QString &company, const QString &first, const QString &last);

    /// Finds the invoices dated before cutoff(now, days), ordered by customer
    /// number (then invoice number), and their total (on a failure, the ones read
    /// before it and their total, and `*error`).
    Outcome find(int days, std::vector<UnpaidInvoice> *rows, Currency *total, DbError *error);

    /// The line under the list: "12 invoices, $4,310.00 unpaid", the figure in the locale's way.
    static QString summary(qsizetype count, Currency total, const QLocale &locale);

private:
    static DbError readRow(const SelectedRows &q, UnpaidInvoice *row);

    AppState &m_state;
};
