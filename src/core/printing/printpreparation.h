#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"

struct AppState;

/// Makes a quote ready for printing: the customer's bill-to and ship-to lines,
/// then the quote itself from the data file. Shows nothing: the caller tells the
/// outcome.
class PrintPreparation {
public:
    /// Why a quote is not ready.
    enum class Problem {
        None,
        CustomerUnreadable,  ///< the customer could not be read: `error`
        CustomerNotFound,    ///< no such customer (`error` noCurrentRecord(), or the read's failure)
        QuoteUnreadable,     ///< the quote could not be read: `error`
        QuoteNotFound,       ///< no quote has the number
        ItemsMissing,        ///< a line's item has left the catalogue: such a quote is never printed
    };
    struct Outcome {
        Problem problem = Problem::None;
        DbError error;
        bool ok() const { return problem == Problem::None; }
    };

    explicit PrintPreparation(AppState &state);

    /// The caller has set QuoteNum, CustomerID and AcctName.
    [[nodiscard]] Outcome prepareQuoteForPrint(QuoteRec &quote);

    /// For callers that know only the number: finds the quote's customer and
    /// account name, then prepares as above.
    [[nodiscard]] Outcome prepareByNumber(QuoteRec &quote);

private:
    Outcome readCustomer(QuoteRec &quote);

    AppState &m_state;
};
