#pragma once

#include "core/customers/customerentry.h"
#include "core/data/dberror.h"

#include <QList>
#include <QString>

struct AppState;

/// Finds customers six ways. The user's text is always a bound value; in the
/// begins-with modes its own "%" and "_" match literally. Nothing is shown here.
class Database;

class CustomerSearch {
public:
    /// The search options, in the order of the option buttons.
    enum Mode { Company = 0, LastName = 1, City = 2, CustNumber = 3, Account = 4, QuoteNumber = 5 };
    static constexpr int ModeCount = 6;

    struct Outcome {
        enum Kind {
            Found,              ///< entries hold the customers, in result order
            NothingFound,       ///< the count shows ":0000", the list stays
            QuoteNotFound,      ///< no quote has the number: nothing changes
            NoText,             ///< no search text was given
            NoAccount,          ///< the account mode without an account
            QuoteLookupFailed,  ///< the quote's customer could not be read: `error`
            Failed,             ///< the customers could not be read: `error`, the list stays
        };
        Kind kind = NoText;
        QList<CustomerEntry> entries;
        /// A number search: the single customer is shown at once.
        bool selectFirst = false;
        DbError error;
    };

    explicit CustomerSearch(AppState &state);

    /// Runs the search of `mode` for `text` (trimmed here), or for `account` in
    /// the account mode.
    Outcome find(int mode, const QString &text, const QString &account);

    /// The number at the start of a text, 0 when there is none ("12x" gives 12).
    static qint64 numericValue(const QString &text);
    /// The count label: ":" and at least four digits (":0012", ":40000").
    static QString countLabel(int count);

    /// The customer statement of a mode (one bound value), and the quote-number lookup.
    static QString statement(const Database &db, Mode mode);
    static QString quoteOwnerStatement();
    /// The bound value of a mode for the already-trimmed text.
    static QVariant boundValue(Mode mode, const QString &text);

private:
    DbError list(Mode mode, const QVariant &value, QList<CustomerEntry> *entries);

    AppState &m_state;
};
