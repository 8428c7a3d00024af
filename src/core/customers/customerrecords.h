#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <functional>

struct AppState;
struct CustomerRec;

/// What the customers window keeps of the chosen customer.
struct CustomerSummary {
    QString margin;      ///< the default margin as stored (possibly empty)
    bool taxable = false;
    QString customerId;  ///< the number as text
    QString acctName;
};

/// The customers window's reads, writes and deletions of one customer. Nothing
/// is shown here: each operation returns its outcome and the file's error, and
/// the caller chooses the words.
class CustomerRecords {
public:
    enum class Read { Found, NotFound, Failed };

    /// How a new customer's add ended.
    enum class Added {
        Stored,     ///< customerId is the number given out
        Declined,   ///< the number was taken and the overwrite was declined: nothing stored
        Duplicate,  ///< the number was taken and could not be asked about
        Failed,     ///< the file failed
    };
    /// How an edit's save ended.
    enum class Edited {
        Stored,       ///< changeCount is the stored counter
        Declined,     ///< another copy changed it and the user kept that change
        NotFound,     ///< the customer is gone
        ReadFailed,   ///< the stored record could not be read
        WriteFailed,  ///< writing or committing failed
    };
    /// The step a deletion failed at; nothing is removed unless it is Removed.
    enum class Removal { Removed, NotFound, Begin, Check, Quotes, Customer, Commit };
    struct RemoveOutcome {
        Removal result = Removal::Removed;
        DbError error;
        int quotesRemoved = 0;  ///< quote rows the failed step had removed (rolled back)
    };

    /// Asked when saving would overwrite something: true goes ahead.
    using Question = std::function<bool()>;

    explicit CustomerRecords(AppState &state);

    /// Rereads the customer numbered `number`; `*error` holds the file's failure.
    Read read(const QString &number, CustomerSummary *out, DbError *error);

    /// Deletes the customer and every quote of it in one transaction; on a
    /// failure nothing is removed and the failed step is named.
    RemoveOutcome remove(const QString &number);

    /// Reads customer `number` into `buf` (isNew false; saved untouched): the texts
    /// (Null as empty text), the number, the account, the tax flag and the change
    /// counter. A stored number or counter that is no whole number is a failure.
    /// `*found` is false when no customer has the number.
    DbError fetch(const QString &number, CustomerRec &buf, bool *found);
    /// fetch as a Read, the failure in `*error`.
    Read fetchRead(const QString &number, CustomerRec &buf, DbError *error);

    /// Stores a new customer from `buf` (its texts, account, tax flag) under the
    /// next customer number; `overwrite` is asked, outside any transaction, when
    /// that number is taken. The counter moves only with a stored customer.
    Added add(CustomerRec &buf, const Question &overwrite, DbError *error);

    /// Stores the editor's change of the customer numbered customerId. When another
    /// copy changed it since `buf` was read, `saveOver` is asked (false stores
    /// nothing); a yes saves over exactly the change seen, a newer one asks again.
    Edited storeEdit(CustomerRec &buf, const Question &saveOver, DbError *error);

    static QString deleteCustomerStatement();
    static QString deleteQuotesStatement();

private:
    AppState &m_state;
};
