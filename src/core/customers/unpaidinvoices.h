#pragma once

#include "core/common/currency.h"
#include "core/customers/customerrecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class QLocale;
struct AppState;
struct CustomerRec;

/// One invoice of the unpaid list.
struct UnpaidInvoice {
    qint64 CustomerID = 0;
    qint64 QuoteNum = 0;
    QDate Date;  ///< the invoice date (its day; invalid when the stored text is no date)
    Currency Total;
    QString PurchaseOrder;
    QString CustomerName;  ///< empty when the customer is no longer on file
};

/// The invoices that are invoiced and not paid, dated before a cut-off some days
/// back, by customer number; and the customer of one of them, read for reading
/// only. Every failure is reported here.
class UnpaidInvoices {
public:
    enum class Outcome {
        Found,   ///< rows hold the invoices
        NoData,  ///< beeped, "No data is available"
        Failed,  ///< the file failed: the description was shown; rows hold those read before it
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
    /// before it and their total).
    Outcome Find(int days, std::vector<UnpaidInvoice> *rows, Currency *total);

    /// The line under the list: "12 invoices, $4,310.00 unpaid", the figure in the locale's way.
    static QString summary(qsizetype count, Currency total, const QLocale &locale);

    /// Reads customer `number` for the notes-only editor. Failed: beep, "Unable to
    /// obtain data"; NotFound: beep, "Customer " + number + " not located".
    CustomerRecords::Read openCustomer(const QString &number, CustomerRec &buf);

private:
    AppState &m_state;
};
