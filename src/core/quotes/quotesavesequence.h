#pragma once

#include "core/common/currency.h"

#include <QString>
#include <array>
#include <vector>

struct AppState;
class QuoteStore;

/// What the quote editor shows at the moment Save is clicked.
struct QuoteEditorValues {
    /// Grid rows 1..LineCount, columns 0..6 (Category, Item #, Description, Each,
    /// Q'ty, Adj., category position).
    std::vector<std::array<QString, 7>> lines;
    bool taxable = false;       ///< ckTaxable
    QString margin;             ///< txtMargin; comes back trimmed, to be written into the box
    /// The header boxes: a text equal to CurrentQuote's is stored exactly as it is,
    /// a changed one trimmed.
    QString comments, purchaseOrder, shipDate, shipVia, terms, fob;
    QString shipCost;           ///< txtShipCost
    /// The subtotal override standing on screen: Sub Total less the lines' amounts (0 for none).
    Currency adjustment;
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

    QuoteSaveSequence(AppState &state, QuoteStore &store);

    /// Runs the sequence on state.CurrentQuote.
    Outcome run(QuoteEditorValues &values);

    /// The refusal for a text the save does not take, empty when all are sound:
    /// quantities are whole numbers, prices, margin and shipping plain decimals
    /// (digits and at most one point, no sign).
    static QString checkTexts(const QuoteEditorValues &values);

private:
    AppState &m_state;
    QuoteStore &m_store;
};
