#pragma once

#include <QString>

struct AppState;

/// What the customers window keeps of the chosen customer.
struct CustomerSummary {
    QString Margin;      ///< the default margin as stored (possibly empty)
    bool Taxable = false;
    QString CustomerID;  ///< the number as text
    QString AcctName;
};

/// The customers window's reads and deletions of one customer. Every failure is
/// reported here with the system's message; callers only act on the result.
class CustomerRecords {
public:
    enum class Read { Found, NotFound, Failed };

    explicit CustomerRecords(AppState &state);

    static QString BusyCustMsg() { return QStringLiteral("Customer table may be busy, try again"); }

    /// Rereads the customer numbered `number`. Failed: beep, BusyCustMsg followed
    /// by the description. NotFound: beep, "Customer not found" (title "ERROR").
    Read read(const QString &number, CustomerSummary *out);

    /// Deletes the customer and every quote of it in one transaction. On a failure
    /// nothing is removed and the failed step is named ("Customer could not be
    /// found:", "Quotes could not be removed:", "Customer could not be deleted:",
    /// "Unable to save changes:"), title "UPDATE ERROR".
    bool remove(const QString &number);

    static QString deleteCustomerStatement();
    static QString deleteQuotesStatement();

private:
    AppState &m_state;
};
