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

    /// Marks `quote` (freshly filled by LoadQuote) invoiced, or takes the mark back
    /// with `undo`. On success also sets quote.Invoiced and, when invoicing,
    /// quote.Date to the invoice date ("m/d/yyyy"), and shows the stock warning once
    /// after the commit when needed. Any failure rolls everything back, beeps,
    /// shows the description alone and returns false.
    bool ApplyInvoice(QuoteRec &quote, bool undo);

    /// Stores the paid flag of one quote; shows nothing (the caller shows the
    /// description of a failure). "No current record." when the quote has gone.
    DbError SetPaid(const QString &quoteNum, bool paid);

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
