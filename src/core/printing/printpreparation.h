#pragma once

#include "core/quotes/quoterec.h"

struct AppState;

/// Makes a quote ready for printing: the customer's bill-to and ship-to lines,
/// then the quote itself from the data file. Shows its own messages.
class PrintPreparation {
public:
    explicit PrintPreparation(AppState &state);

    /// The caller has set QuoteNum, CustomerID and AcctName. Returns false (after
    /// a message) when the customer or the quote cannot be read, or when a line's
    /// item has left the catalogue: such a quote is never printed.
    bool PrepareQuoteForPrint(QuoteRec &quote);

    /// For callers that know only the number: finds the quote's customer and
    /// account name, then prepares as above.
    bool PrepareByNumber(QuoteRec &quote);

private:
    AppState &m_state;
};
