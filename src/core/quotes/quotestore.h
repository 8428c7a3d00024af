#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quotelines.h"
#include "core/quotes/quoterec.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct AppState;

/// Reads and writes quotes: one row of the quotes table per quote, its lines
/// frozen as they were priced (QuoteLines) and, in step, in the 25 line columns as
/// "item|each|quantity". Messages go through the AppState's messenger; every
/// operation cleans up and reports its own failure.
class QuoteStore {
public:
    explicit QuoteStore(AppState &state);

    /// Fills `quote` from the stored quote numbered `quote.QuoteNum`: its frozen
    /// lines as saved (category, description, Each, price and amount), whatever the
    /// items are now; the Adj. cell shows how an item's cost moved since. With
    /// `quote.IsNew` the lines are copied into a new quote of the items as they are
    /// today (no number, status, shipping, ship via, terms, F.O.B. or adjustment
    /// taken over). Lines whose item left the catalogue are dropped and listed in
    /// MissingList. A value the program never writes is refused. Shows "Quote N
    /// not found, possibly deleted" or "Error filling quote:" and returns false.
    bool LoadQuote(QuoteRec &quote);

    /// Why a save of a stored quote did not write: another copy changed it after
    /// it was read (its change counter moved on).
    enum class Conflict {
        None,
        Changed,   ///< ask; saving anyway means calling again with the stored counter
        Invoiced,  ///< it is an invoice whose lines differ from these: never saved over
    };

    /// Writes `quote` in one transaction, its lines frozen as Pricing prices them
    /// with the quote's margin and its adjustment and today's tax rate with it. A
    /// new quote takes its number from the Admin counter (after 99999 the numbers
    /// start again at 1); a number that
    /// already belongs to a stored quote is passed over for the next free one. A
    /// stored quote is written only while its change counter still equals
    /// quote.ChangeCount; otherwise nothing is written, nothing is shown and
    /// conflict() says why; an invoice whose stored lines differ from the quote's
    /// is never written over. The invoice and paid marks and the date are never
    /// written here. One attempt: any other failure (busy included) rolls
    /// everything back and shows the stage-coded message ("Information may be
    /// busy :: ...", "EC4  :: ..."). On success quote.ChangeCount is the new counter
    /// and quote.Prices and quote.TaxRate are as stored.
    bool SaveQuote(QuoteRec &quote);
    Conflict conflict() const { return m_conflict; }
    /// The counter found by the last save of a stored quote.
    qint64 storedChangeCount() const { return m_storedChangeCount; }
    /// The question or refusal shown for a conflict.
    static QString conflictMessage(Conflict conflict);

    /// A stored margin as the program writes it: empty, or a plain number from 0 to 99.
    static DbError checkMargin(const QString &text);
    /// Stored shipping as the program writes it: never below 0.
    static DbError checkShipping(Currency shipping);

    /// The failure of the last LoadQuote/SaveQuote (ok after a success), so callers
    /// that retry a busy save can tell busy from other failures.
    const DbError &lastError() const { return m_lastError; }

    /// The statement LoadQuote reads the quote's row with, by number (its frozen
    /// lines follow with QuoteLines::readStatement).
    static QString loadStatement();

    /// Position of a category in CategoryList as text, "0" when it is not there or
    /// the list has a single entry.
    QString CategoryIndex(const QString &name) const;

    /// The stored form of line `row` of a quote: item number, "|", Each, "|", quantity.
    static QString storedLine(const QuoteRec &quote, int row);

    /// The marks, date, counter and (unless `withLines` is false) frozen lines of a
    /// stored quote, read inside the caller's transaction.
    struct StoredState {
        bool found = false;
        bool invoiced = false;
        bool paid = false;
        QDateTime date;
        qint64 changeCount = 0;
        std::vector<FrozenLine> lines;  ///< ItemTop + 1 of them
    };
    DbError readStoredState(qint64 number, StoredState &out, bool withLines = true);

    /// The statements a save runs, each text built once: the new quote's INSERT
    /// (the 15 header values, the 25 lines, the number and the date), the stored
    /// quote's UPDATE (the same header values and lines, then the number) and the
    /// read of the stored state (with the lines or without them).
    static const QString &insertStatement();
    static const QString &updateStatement();
    static const QString &stateQuery(bool withLines = true);

    /// True when the stored lines hold the quote's items, Each prices and quantities.
    static bool sameLines(const std::vector<FrozenLine> &stored, const QuoteRec &quote);

private:
    AppState &m_state;
    DbError m_lastError;
    Conflict m_conflict = Conflict::None;
    qint64 m_storedChangeCount = 0;
};
