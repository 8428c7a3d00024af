#pragma once

#include "core/data/dberror.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/quoterec.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

struct AppState;

/// Reads and writes quotes: one row of the quotes table per quote, its lines
/// frozen as they were priced (FrozenLineStore) and, in step, in the 25 line columns as
/// "item|each|quantity". Every operation cleans up and returns its own failure as
/// a named outcome; the window or the data tool chooses the words.
class QuoteStore {
public:
    explicit QuoteStore(AppState &state);

    /// Why a load did not fill the quote.
    enum class LoadFailure {
        None,
        NotFound,    ///< no stored quote has the number (or it is not a number)
        Unreadable,  ///< the file failed, or holds a value the program never writes
    };
    struct LoadOutcome {
        LoadFailure failure = LoadFailure::None;
        DbError error;
        bool ok() const { return failure == LoadFailure::None; }
        explicit operator bool() const { return ok(); }
    };

    /// Fills `quote` from the stored quote numbered `quote.QuoteNum`: its frozen
    /// lines as saved (category, description, Each, price and amount), whatever the
    /// items are now; the Adj. cell shows how an item's cost moved since. With
    /// `quote.IsNew` the lines are copied into a new quote of the items as they are
    /// today (no number, status, shipping, ship via, terms, F.O.B. or adjustment
    /// taken over). Lines whose item left the catalogue are dropped and listed in
    /// MissingList. A value the program never writes is refused.
    LoadOutcome loadQuote(QuoteRec &quote);

    /// Why a save of a stored quote did not write: another copy changed it after
    /// it was read (its change counter moved on).
    enum class Conflict {
        None,
        Changed,   ///< ask; saving anyway means calling again with the stored counter
        Invoiced,  ///< it is an invoice whose lines differ from these: never saved over
    };

    /// The step of a save that failed, which its message names.
    enum class SaveFailure {
        None,
        Busy,       ///< starting, or reading the counter or the stored quote
        NotFound,   ///< the stored quote is not there (or its number is not a number)
        Numbering,  ///< no free number, or the counter was not written
        Checking,   ///< the lines, figures or date do not read back as written
        Writing,    ///< the quote or its lines were not written
        Committing, ///< the commit failed
        Conflict,   ///< another copy changed it: see conflict()
    };
    struct SaveOutcome {
        SaveFailure failure = SaveFailure::None;
        DbError error;
        bool ok() const { return failure == SaveFailure::None; }
        explicit operator bool() const { return ok(); }
    };

    /// Writes `quote` in one transaction, its lines frozen as Pricing prices them
    /// with the quote's margin and its adjustment and today's tax rate with it. A
    /// new quote takes its number from the Admin counter (after 99999 the numbers
    /// start again at 1); a number that already belongs to a stored quote is passed
    /// over for the next free one. A stored quote is written only while its change
    /// counter still equals quote.ChangeCount; otherwise nothing is written and
    /// conflict() says why; an invoice whose stored lines differ from the quote's
    /// is never written over. The invoice and paid marks and the date are never
    /// written here. One attempt: any other failure (busy included) rolls
    /// everything back and names its step. On success quote.ChangeCount is the new
    /// counter and quote.Prices and quote.TaxRate are as stored.
    SaveOutcome saveQuote(QuoteRec &quote);
    Conflict conflict() const { return m_conflict; }
    /// The counter found by the last save of a stored quote.
    qint64 storedChangeCount() const { return m_storedChangeCount; }

    /// A stored margin as the program writes it: empty, or a plain number from 0 to 99.
    static DbError checkMargin(const QString &text);
    /// Stored shipping as the program writes it: never below 0.
    static DbError checkShipping(Currency shipping);

    /// The failure of the last LoadQuote/SaveQuote (ok after a success).
    const DbError &lastError() const { return m_lastError; }

    /// The statement LoadQuote reads the quote's row with, by number (its frozen
    /// lines follow with FrozenLineStore::readStatement).
    static QString loadStatement();

    /// Position of a category in CategoryList as text, "0" when it is not there or
    /// the list has a single entry.
    QString categoryIndex(const QString &name) const;
    static QString categoryIndex(const QStringList &list, const QString &name);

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

    // The pure steps of a load and a save, tested by tables of cases.

    /// Puts the frozen lines whose item is still in the catalogue into `quote`'s
    /// lines (a copy takes each item as it is now) and lists the others in
    /// MissingList, newest first; sets ItemTop. Fails when the Adj. figure overflows.
    static DbError linesAsLoaded(const std::vector<FrozenLine> &frozen, const std::vector<ItemNow> &items,
                                 const QStringList &categories, QuoteRec &quote);
    /// The first number a new quote may take from the stored counter: 1 when it is
    /// past 99999 or not a number.
    static qint64 numberFromCounter(const QVariant &counter);
    /// Whether a save of `quote` may write over `stored`.
    static Conflict conflictWith(const StoredState &stored, const QuoteRec &quote);
    /// The values of insertStatement/updateStatement before the number (and date).
    static QVariantList saveValues(const QuoteRec &quote, const QStringList &packedLines, qint64 taxRate);

private:
    LoadOutcome loadInto(QuoteRec &quote);
    SaveOutcome takeNumber(QuoteRec &quote, qint64 &number);
    SaveOutcome checkStored(const QuoteRec &quote, qint64 &number);
    SaveOutcome writeQuote(const QuoteRec &quote, qint64 number, const QStringList &packedLines, qint64 taxRate,
                           std::vector<FrozenLine> &frozen);

    AppState &m_state;
    DbError m_lastError;
    Conflict m_conflict = Conflict::None;
    qint64 m_storedChangeCount = 0;
};
