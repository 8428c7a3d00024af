#pragma once

#include "core/data/dberror.h"

#include <QString>

struct AppState;
struct CustomerRec;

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

    /// Reads customer `number` into `buf` (isNew false; saved untouched): the texts
    /// (Null as empty text), the number, the account, the tax flag and the change
    /// counter. A stored number or counter that is no whole number is a failure.
    /// Nothing is shown; `*found` is false when no customer has the number.
    DbError fetch(const QString &number, CustomerRec &buf, bool *found);
    /// fetch for the editor, reported as read() reports.
    Read FillCustBuffer(const QString &number, CustomerRec &buf);

    /// Stores a new customer from `buf` (its texts, account, tax flag) under
    /// the next customer number, asking "Customer exists, Overwrite..." when that
    /// number is taken. True when stored: customerId is then the number given out.
    /// A declined overwrite stores nothing and shows nothing; a failure shows
    /// "Customer already exists, reset Customer Number." for a duplicate key and
    /// "Could not add:" with the description otherwise. The counter moves only
    /// with a stored customer.
    bool add(CustomerRec &buf);

    /// Stores the editor's change of the customer numbered customerId. When another
    /// copy changed it since `buf` was read, asks whether to save over it (No stores
    /// nothing); a customer that is gone gives "Customer not found". Other failures:
    /// "Customer table error:" (reading) or "Could not update customer data:"
    /// (writing), each with the description. True when stored; buf.changeCount is
    /// then the stored counter.
    bool storeEdit(CustomerRec &buf);
    static QString changedMessage()
    {
        return QStringLiteral("This customer was changed by another user since you opened it. Save your version anyway?");
    }

    static QString deleteCustomerStatement();
    static QString deleteQuotesStatement();

private:
    /// A read's outcome, with the message for a failure or a missing customer.
    Read reported(const DbError &e, bool found);

    AppState &m_state;
};
