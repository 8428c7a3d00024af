#pragma once

#include "core/common/currency.h"
#include "core/quotes/quotelines.h"

#include <QDialog>
#include <memory>
#include <vector>

class CatalogueModel;
class QuoteLinesModel;
class QLineEdit;
class StoredText;
struct PriceLine;
struct PriceTerms;
struct QuoteRec;
struct Totals;
struct UiContext;

namespace Ui {
class QuoteEditor;
}

/// The quote editor: one quote (or invoice) of one customer, always the shared
/// record `CurrentQuote`. Lines are picked from the item catalogue and kept in
/// category-list order; the totals are recalculated on every change.
///
/// The program has one instance, kept hidden between uses by QuoteEditorHost
/// (see there for how a caller opens it). The caller fills CurrentQuote, calls
/// setUp() and shows the editor modally through the dialog seam; Save and Cancel
/// hide it, leaving CurrentQuote updated (Saved tells whether it was stored).
/// Closing it through the close box resets the unsaved record's fields.
class QuoteEditor : public QDialog {
    Q_OBJECT
public:
    explicit QuoteEditor(UiContext &ctx, QWidget *parent = nullptr);
    ~QuoteEditor() override;

    /// Prepares the window for CurrentQuote (new quote, copy, existing quote or invoice).
    void setUp();
    /// Recomputes and shows the five figures; a subtotal override standing ends here.
    void calcTotals();
    /// Empties the override box and shows "0.0" in every result label.
    void clearTotals();
    /// The line popup's "&Edit" and "&Delete", on the current line.
    void popEdit();
    void popDelete();

    /// Number of lines in the quote grid (0..25).
    int lineCount() const { return m_lines.count(); }

    /// Cancel: ItemsMissing cleared, the window hidden; Esc does the same.
    void reject() override;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void setUpGrids();
    void setUpInputRules();
    void applyUseCats();
    void useCatsClicked();
    void movePickClicked();
    void selectCategory(int index);
    void categoryClicked();
    void findItemsClicked();
    void fillItemGrid(bool byCategory, const QString &value);
    void resetCatalogue();
    void catalogueDoubleClicked(int row);
    void gridClicked(int row);
    void gridDoubleClicked(int row, int col);
    void gridPopupRequested(const QPoint &globalPos);
    void marginChanged();
    void shipCostChanged();
    void subTotalClicked();
    void hintsClicked();
    void attnClicked();
    void saveClicked();
    /// Shows a value in a box without running its change handling.
    void setSilently(QLineEdit *box, StoredText *stored, const QString &text);
    /// The boxes the pricing reads besides the lines, as the save would read them.
    PriceTerms terms() const;
    void showTotals(const Totals &t);
    /// The figures of the lines with the override standing (m_adjustment), shown.
    void showCalculated();
    /// The boxes show a loaded quote's stored values.
    void showStored(const QuoteRec &q);
    /// The grid shows the lines as they are now.
    void showLines();
    void calculationFailed(const QString &message);
    void refuseOnInvoice();
    bool isInvoice() const;

    std::unique_ptr<Ui::QuoteEditor> m_ui;
    UiContext &m_ctx;
    CatalogueModel *m_catalogue = nullptr;
    /// The quote's lines and their rules; the grid shows them through m_lineModel.
    QuoteLines m_lines;
    QuoteLinesModel *m_lineModel = nullptr;
    const QString m_invoiceHint;
    bool m_settingUp = false;  ///< SetUp's click on line 1 shows no invoice message
    /// The header and money boxes: each shows its stored value whole and gives it back unchanged.
    StoredText *m_purchaseOrder = nullptr;
    StoredText *m_shipDate = nullptr;
    StoredText *m_shipVia = nullptr;
    StoredText *m_terms = nullptr;
    StoredText *m_fob = nullptr;
    StoredText *m_comments = nullptr;
    StoredText *m_margin = nullptr;
    StoredText *m_shipCost = nullptr;
    /// The subtotal override standing: Sub Total less the lines' amounts, saved with the quote.
    Currency m_adjustment;
};
