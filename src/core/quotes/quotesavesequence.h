#pragma once

#include "core/common/currency.h"
#include "core/quotes/quotelines.h"
#include "core/quotes/quotestore.h"

#include <QString>
#include <optional>
#include <vector>

struct AppState;
struct Totals;

/// What the quote editor shows at the moment Save is clicked.
struct QuoteEditorValues {
    /// The lines in the grid.
    QuoteLines lines;
    bool taxable = false;       ///< ckTaxable
    QString margin;             ///< txtMargin; comes back trimmed, to be written into the box
    /// The header boxes: a text equal to CurrentQuote's is stored exactly as it is,
    /// a changed one trimmed.
    QString comments, purchaseOrder, shipDate, shipVia, terms, fob;
    QString shipCost;           ///< txtShipCost
    /// The subtotal override standing on screen: Sub Total less the lines' amounts (0 for none).
    Currency adjustment;
};

/// A text the save does not take: which box, the line's item, the text as typed.
struct TextRefusal {
    enum class Box { Quantity, Price, Margin, Shipping };
    Box box = Box::Quantity;
    QString item;
    QString text;
};

/// What the save sequence tells the user and asks, by name; the editor (or a
/// test) answers with the words.
class QuoteSaveDialogue {
public:
    virtual ~QuoteSaveDialogue() = default;
    /// The pointer shows that a save is under way (on) or over (off).
    virtual void busy(bool on) = 0;
    virtual void nothingToSave() = 0;
    virtual void refuse(const TextRefusal &refusal) = 0;
    /// True to save without the items that left the catalogue.
    virtual bool saveWithoutMissing() = 0;
    virtual void calculationFailed(const Totals &totals) = 0;
    /// True to save over another copy's change.
    virtual bool overwriteChanged() = 0;
    /// Another copy invoiced the quote with other lines: never saved over.
    virtual void invoicedElsewhere() = 0;
    /// Tells why the save failed; true to try again.
    virtual bool tryAgain(const QuoteStore::SaveOutcome &failed) = 0;
};

/// The editor's Save button: checks the editor's final texts, prices the quote
/// afresh with the one pricing routine, fills CurrentQuote and saves it, asking
/// before overwriting another copy's change and "Try to save again" while the
/// save fails.
class QuoteSaveSequence {
public:
    enum class Outcome {
        Stay,   ///< nothing saved (nothing to save, the user declined, a text or figure was unreadable)
        Hide,   ///< saved: hide the editor
        Close,  ///< the user gave up after a failed save: close (unload) the editor
    };

    QuoteSaveSequence(AppState &state, QuoteStore &store, QuoteSaveDialogue &dialogue);

    /// Runs the sequence on state.CurrentQuote.
    Outcome run(QuoteEditorValues &values);

    /// The refusal for a box text the save does not take, none when all are sound:
    /// margin and shipping are plain decimals (digits and at most one point, no sign).
    static std::optional<TextRefusal> checkTexts(const QuoteEditorValues &values);

private:
    /// Puts the editor's values and the figures into CurrentQuote.
    void fill(QuoteEditorValues &values, const Totals &totals);
    /// Saves until it succeeds or the user stops.
    Outcome save();

    AppState &m_state;
    QuoteStore &m_store;
    QuoteSaveDialogue &m_dialogue;
};
