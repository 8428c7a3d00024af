#pragma once

#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"

#include <QString>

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

    /// Writes `quote` in one transaction. A new quote takes its number from the
    /// Admin counter (after 99999 the numbers start again at 0); a number that
    /// already belongs to a stored quote is passed over for the next free one. One
    /// attempt: a failure (busy included) rolls everything back and shows the
    /// stage-coded message ("Information may be busy :: ...", "EC4  :: ...").
    bool SaveQuote(QuoteRec &quote);

    /// The failure of the last LoadQuote/SaveQuote (ok after a success), so callers
    /// that retry a busy save can tell busy from other failures.
    const DbError &lastError() const { return m_lastError; }

    /// Splits a stored line "item|each|qty". The outputs start as "Item#", "0.00"
    /// and "0"; returns false when the text holds no "|" (the reader beeps then).
    static bool ParseItemLine(const QString &text, QString &itemNum, QString &each, QString &qty);

    /// Position of a category in CategoryList as text, "0" when it is not there or
    /// the list has a single entry.
    QString CategoryIndex(const QString &name) const;

    /// The stored form of line `row` of a quote: item number, "|", Each, "|", quantity.
    static QString storedLine(const QuoteRec &quote, int row);

private:
    AppState &m_state;
    DbError m_lastError;
};
