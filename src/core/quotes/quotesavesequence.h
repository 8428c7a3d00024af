#pragma once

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
    QString comments, purchaseOrder, shipDate, shipVia, terms, fob;  ///< the header boxes
    QString shipCost;           ///< txtShipCost
    QString profitCaption, subTotalCaption, taxCaption, totalCaption;  ///< lbProfit, lbSubTotal, lbTax, lbTotal
};

/// The editor's Save button: fills CurrentQuote from the editor's values and
/// saves it, asking "Try to save again" while the save fails.
class QuoteSaveSequence {
public:
    enum class Outcome {
        Stay,   ///< nothing saved (nothing to save, the user declined, or a figure was unreadable)
        Hide,   ///< saved: hide the editor
        Close,  ///< the user gave up after a failed save: close (unload) the editor
    };

    QuoteSaveSequence(AppState &state, QuoteStore &store);

    /// Runs the sequence on state.CurrentQuote.
    Outcome run(QuoteEditorValues &values);

private:
    AppState &m_state;
    QuoteStore &m_store;
};
