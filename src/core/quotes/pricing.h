#pragma once

#include "core/common/currency.h"
#include "core/common/taxrate.h"
#include "core/quotes/quoterec.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

/// One quote line as the calculation reads it from the editor's grid.
struct PriceLine {
    QString category;  ///< column 0; "Service" lines are never marked up
    QString each;      ///< column 3; strict money text
    QString quantity;  ///< column 4; leading numeric part
};

/// The boxes and the rate every calculation reads besides the lines.
struct PriceTerms {
    QString shipping;  ///< txtShipCost; empty counts as 0
    QString margin;    ///< txtMargin; empty counts as 0
    bool taxable = false;
    TaxRate taxRate;  ///< AdminInfo.TaxRate, or the rate a stored quote was taxed at
    /// A subtotal override standing: added to the sum of the line amounts.
    Currency adjustment;
};

/// The five figures in the order they are computed and shown. A figure is empty
/// when the calculation stopped before it; its label keeps its old caption.
/// Every figure is in whole cents and the figures add up: Sub Total is the sum
/// of the line amounts, Total = Sub Total + Shipping + Tax.
struct Totals {
    /// The quote has no lines: every label shows "0.0" and the override box is emptied.
    bool cleared = false;
    std::optional<Currency> stdCost;
    std::optional<Currency> profit;
    std::optional<Currency> subTotal;
    std::optional<Currency> tax;
    std::optional<Currency> total;
    /// Shipping as counted, in cents.
    Currency shipping;
    /// The priced lines, in order; complete only when the calculation succeeded.
    std::vector<PricedLine> lines;
    /// Description of the failure that stopped the calculation; empty on success.
    QString error;

    bool ok() const { return error.isEmpty(); }
    /// "Calculation error:" + description, shown with the information icon, no title.
    QString message() const { return QStringLiteral("Calculation error:") + error; }
};

/// What the "Set Sub Total" button does with the typed figure.
struct SubTotalOverride {
    enum class Kind {
        Refused,    ///< standard cost is 0: beep only
        BelowCost,  ///< beep and belowCostMessage() (exclamation icon, no title); nothing changes
        Figures,    ///< margin 0: show figures.tax, subTotal, total, profit in that order
        NewMargin,  ///< write `margin` into txtMargin, then recalculate
        Failed,     ///< a conversion failed: beep and figures.message(); figures shown before it stay
    };
    Kind kind = Kind::Refused;
    Totals figures;
    QString margin;  ///< NewMargin: the derived margin, "##0.0##", at most 99

    static QString belowCostMessage()
    {
        return QStringLiteral("Can't set Sub Total less than Std. Cost when using\n"
                              "a margin. Margin must be empty, or equal 0.");
    }
};

/// Quote pricing: the margin mark-up on goods, service lines at cost, shipping
/// and tax. The one routine behind the editor's figures, the stored totals and the
/// printed table. Every text conversion uses "." as the decimal point whatever
/// the locale.
class Pricing {
public:
    static constexpr float MarginLimit = 99.0f;

    /// Price multiplier for a margin percentage: 1 + margin / 100, or 1 for 0.
    static float marginFactor(float margin);
    /// Margin text: empty (or blanks) is 0, otherwise a strict decimal number;
    /// throws NumberError "Type mismatch" or "Overflow".
    static float parseMargin(const QString &text);
    /// Quantity text: its leading numeric part (0 when there is none), rounded half
    /// to even; beyond the 16-bit range throws NumberError "Overflow".
    static qint16 parseQuantity(const QString &text);
    /// "##0.0##": at least one integer digit, one to three decimals (12 → "12.0").
    static QString formatMargin(float margin);

    /// Recomputes the five figures of a quote from its lines and boxes.
    static Totals calcTotals(const std::vector<PriceLine> &lines, const PriceTerms &terms);
    /// The same for a quote in memory (its lines, margin, shipping, tax flag and
    /// adjustment).
    static Totals calcTotals(const QuoteRec &quote, TaxRate taxRate);
    /// The subtotal override: `stdCostCaption` is lbScost's caption, `subTotalText`
    /// the text of txtSubtotal.
    static SubTotalOverride overrideSubTotal(const QString &stdCostCaption, const QString &subTotalText,
                                             const PriceTerms &terms);
};
