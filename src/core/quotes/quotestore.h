#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct AppState;

/// Reads and writes quotes: one row of the quotes table per quote, its lines in
/// the 25 line columns as "item|each|quantity". Messages go through the
/// AppState's messenger; every operation cleans up and reports its own failure.
class QuoteStore {
public:
    explicit QuoteStore(AppState &state);

    /// Fills `quote` from the stored quote numbered `quote.QuoteNum`. With
    /// `quote.IsNew` the lines are copied into a new quote at today's costs (no
    /// number, status, shipping, ship via, terms or F.O.B. taken over). Lines whose
    /// item left the catalogue are dropped and listed in MissingList. Shows "Quote N
    /// not found, possibly deleted" or "Error filling quote:" and returns false.
    bool LoadQuote(QuoteRec &quote);

    /// Why a save of a stored quote did not write: another copy changed it after
    /// it was read (its change counter moved on).
    enum class Conflict {
        None,
        Changed,   ///< ask; saving anyway means calling again with the stored counter
        Invoiced,  ///< it became an invoice and the lines differ: never saved over
    };

    /// Writes `quote` in one transaction. A new quote takes its number from the
    /// Admin counter (after 99999 the numbers start again at 0); a number that
    /// already belongs to a stored quote is passed over for the next free one. A
    /// stored quote is written only while its change counter still equals
    /// quote.ChangeCount; otherwise nothing is written, nothing is shown and
    /// conflict() says why. The invoice and paid marks and the date are never
    /// written here. One attempt: any other failure (busy included) rolls
    /// everything back and shows the stage-coded message ("Information may be
    /// busy :: ...", "EC4  :: ..."). On success quote.ChangeCount is the new counter.
    bool SaveQuote(QuoteRec &quote);
    Conflict conflict() const { return m_conflict; }
    /// The counter found by the last save of a stored quote.
    qint64 storedChangeCount() const { return m_storedChangeCount; }
    /// The question or refusal shown for a conflict.
    static QString conflictMessage(Conflict conflict);

    /// The failure of the last LoadQuote/SaveQuote (ok after a success), so callers
    /// that retry a busy save can tell busy from other failures.
    const DbError &lastError() const { return m_lastError; }

    /// Splits a stored line "item|each|qty". The outputs start as "Item#", "0.00"
    /// and "0"; returns false when the text holds no "|" (the reader beeps then).
    static bool ParseItemLine(const QString &text, QString &itemNum, QString &each, QString &qty);
    /// The statements LoadQuote runs: the quote's row by number, then one per line's item.
    static QString loadStatement();
    static QString itemStatement();

    /// Position of a category in CategoryList as text, "0" when it is not there or
    /// the list has a single entry.
    QString CategoryIndex(const QString &name) const;

    /// The stored form of line `row` of a quote: item number, "|", Each, "|", quantity.
    static QString storedLine(const QuoteRec &quote, int row);

    /// The marks, date, counter and (unless `withLines` is false) lines of a stored
    /// quote, read inside the caller's transaction.
    struct StoredState {
        bool found = false;
        bool invoiced = false;
        bool paid = false;
        QDateTime date;
        qint64 changeCount = 0;
        QStringList lines;  ///< "item|each|qty", ItemTop + 1 of them
    };
    DbError readStoredState(qint64 number, StoredState &out, bool withLines = true);

    /// The statements a save runs, each text built once: the new quote's INSERT
    /// (the 15 header values, the 25 lines, the number and the date), the stored
    /// quote's UPDATE (the same header values and lines, then the number) and the
    /// read of the stored state (with the lines or without them).
    static const QString &insertStatement();
    static const QString &updateStatement();
    static const QString &stateQuery(bool withLines = true);

    /// True when the stored lines hold the quote's items, prices and quantities.
    static bool sameLines(const QStringList &stored, const QuoteRec &quote);

private:
    AppState &m_state;
    DbError m_lastError;
    Conflict m_conflict = Conflict::None;
    qint64 m_storedChangeCount = 0;
};
