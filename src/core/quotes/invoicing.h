#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"
#include "core/quotes/quotestore.h"

#include <QHash>
#include <QString>
#include <vector>

struct AppState;

/// The effect of invoicing on stock: one transaction flips the quote's Invoiced
/// flag, dates a new invoice and moves every item's NumSold and, with stock
/// tracking on, NumOnHand (never for "Service" items).
class Invoicing {
public:
    /// A counter at or beyond plus or minus this is treated as not maintained.
    static constexpr qint64 CounterBound = 100000;

    /// What ApplyInvoice did.
    struct Outcome {
        /// Ok when the mark was stored. isChanged() when another copy already did it
        /// (or marked the invoice paid): nothing changed, the description says why.
        /// Any other failure rolled everything back.
        DbError error;
        /// Stored: some item's NumOnHand lies beyond CounterBound and was left as it is.
        bool stockWarning = false;
        bool ok() const { return error.ok(); }
    };

    /// An item's counters as stored.
    struct ItemCounts {
        QString itemNum;
        bool service = false;
        qint64 sold = 0;
        qint64 onHand = 0;
    };
    /// Which counters an invoice moves, and which way.
    struct Move {
        bool undo = false;      ///< taking the invoice back: the counts go back
        bool sales = true;      ///< NumSold moves
        bool tracking = false;  ///< NumOnHand moves (never for "Service" items)
    };
    /// The counters after the move, in the order the lines first name them.
    struct CountMoves {
        std::vector<ItemCounts> items;
        bool stockWarning = false;
        DbError error;  ///< a count beyond 32 bits
    };

    explicit Invoicing(AppState &state);

    /// Marks quote `quote.QuoteNum` invoiced, or takes the mark back with `undo`.
    /// The decision and the lines the stock moves by are read from the stored
    /// quote (its frozen lines) inside the transaction. On success also sets
    /// quote.Invoiced and, when invoicing, quote.Date to the invoice date
    /// ("m/d/yyyy"). When another copy already did it, the quote's marks and date
    /// are set to the stored ones. Shows nothing: the caller tells the outcome.
    [[nodiscard]] Outcome applyInvoice(QuoteRec &quote, bool undo);

    /// Stores the paid flag of invoice `quote.QuoteNum`; shows nothing (the
    /// caller shows the description of a failure). noCurrentRecord() when the
    /// quote has gone; isChanged() when it is no longer an invoice or already
    /// has that flag. On success and on isChanged() the quote's marks and date are
    /// the stored ones.
    DbError setPaid(QuoteRec &quote, bool paid);

    /// How `lines` move the counters of `items` (keyed by item number); a line
    /// whose item is not among them has left the catalogue and moves nothing.
    static CountMoves moveCounts(const std::vector<FrozenLine> &lines, const QHash<QString, ItemCounts> &items,
                                 const Move &move);

private:
    /// Decides from the stored quote, never from what a window showed earlier.
    DbError decide(const QuoteRec &quote, bool undo, qint64 *number, QuoteStore::StoredState &stored);
    DbError writeMark(qint64 number, bool undo, const QDateTime &invoiceDate);
    /// Reads the items of the stored lines, moves their counters and writes them.
    DbError moveStock(const QuoteStore::StoredState &stored, bool undo, bool *stockWarning);
    DbError readItems(const std::vector<FrozenLine> &lines, QHash<QString, ItemCounts> &items);
    DbError writeItems(const std::vector<ItemCounts> &items);

    AppState &m_state;
};
