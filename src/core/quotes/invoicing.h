#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"

#include <QString>

struct AppState;

/// The effect of invoicing on stock: one transaction flips the quote's Invoiced
/// flag, dates a new invoice and moves every item's NumSold and, with stock
/// tracking on, NumOnHand (never for "Service" items).
class Invoicing {
public:
    /// A counter at or beyond plus or minus this is treated as not maintained.
    static constexpr qint64 CounterBound = 100000;

    explicit Invoicing(AppState &state);

    /// Marks quote `quote.QuoteNum` invoiced, or takes the mark back with `undo`.
    /// The decision and the lines the stock moves by are read from the stored
    /// quote (its frozen lines) inside the transaction. On success also sets quote.Invoiced and, when
    /// invoicing, quote.Date to the invoice date ("m/d/yyyy"), and shows the stock
    /// warning once after the commit when needed. When another copy already did
    /// it (or marked the invoice paid), nothing changes: the quote's marks and date
    /// are set to the stored ones, the reason is shown and lastError().isChanged().
    /// Any other failure rolls everything back, beeps, shows the description
    /// alone and returns false.
    bool ApplyInvoice(QuoteRec &quote, bool undo);

    /// Stores the paid flag of invoice `quote.QuoteNum`; shows nothing (the
    /// caller shows the description of a failure). "No current record." when the
    /// quote has gone; isChanged() when it is no longer an invoice or already
    /// has that flag. On success and on isChanged() the quote's marks and date are
    /// the stored ones.
    DbError SetPaid(QuoteRec &quote, bool paid);

    /// The failure of the last ApplyInvoice (ok after a success).
    const DbError &lastError() const { return m_lastError; }

    static QString warningText()
    {
        return QStringLiteral("One or more items have -100000 On Hand. If your not "
                              "doing inventory tracking, shut it off (Admin/System/Inventory).");
    }

private:
    AppState &m_state;
    DbError m_lastError;
};
