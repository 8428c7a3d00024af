#include "core/quotes/quotesavesequence.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"

#include <QRegularExpression>

namespace {

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

bool isPlainDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return decimal.match(text).hasMatch();
}

/// A header text as the save stores it: one left as the quote held it is kept
/// exactly (a stored value with blanks around it included); a changed one trimmed.
QString headerText(const QString &shown, const QString &held)
{
    return shown == held ? held : shown.trimmed();
}

} // namespace

QuoteSaveSequence::QuoteSaveSequence(AppState &state, QuoteStore &store) : m_state(state), m_store(store) {}

QString QuoteSaveSequence::checkTexts(const QuoteEditorValues &values)
{
    for (size_t r = 0; r < values.lines.size(); ++r) {
        const auto &line = values.lines[r];
        const QString item = line[1].trimmed();
        if (!isWholeNumber(line[4].trimmed()))
            return QStringLiteral("The quantity of item %1 is not a whole number: \"%2\"").arg(item, line[4]);
        if (!isPlainDecimal(line[3].trimmed()))
            return QStringLiteral("The price of item %1 is not a number: \"%2\"").arg(item, line[3]);
    }
    const QString margin = values.margin.trimmed();
    if (!margin.isEmpty() && !isPlainDecimal(margin))
        return QStringLiteral("The margin is not a number: \"%1\"").arg(values.margin);
    const QString shipping = values.shipCost.trimmed();
    if (!shipping.isEmpty() && !isPlainDecimal(shipping))
        return QStringLiteral("The shipping cost is not a number: \"%1\"").arg(values.shipCost);
    return {};
}

QuoteSaveSequence::Outcome QuoteSaveSequence::run(QuoteEditorValues &values)
{
    Messenger &msg = *m_state.messenger;
    QuoteRec &quote = m_state.CurrentQuote;
    const int lineCount = int(values.lines.size());
    if (lineCount < 1) {
        msg.alert(QStringLiteral("Nothing in quote to save."));
        return Outcome::Stay;
    }
    if (const QString refused = checkTexts(values); !refused.isEmpty()) {
        msg.alert(refused, QString(), MsgIcon::Exclamation);
        return Outcome::Stay;
    }
    if (quote.ItemsMissing
        && msg.alert(QStringLiteral("Missing items(s) will NOT be saved"), QStringLiteral("WARNING"),
                     MsgIcon::Exclamation, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return Outcome::Stay;

    // The stored figures are priced here, by the routine the editor shows them with;
    // a quote whose calculation fails is never stored.
    const int lines = qMin(lineCount, int(QuoteRec::MaxLines));
    std::vector<PriceLine> priced;
    for (int r = 0; r < lines; ++r) {
        const auto &grid = values.lines[r];
        priced.push_back({grid[0].trimmed(), grid[3].trimmed(), grid[4].trimmed()});
    }
    values.margin = values.margin.trimmed();
    const Totals totals = Pricing::CalcTotals(
        priced, PriceTerms{values.shipCost.trimmed(), values.margin, values.taxable, m_state.AdminInfo.TaxRate,
                           values.adjustment});
    if (!totals.ok()) {
        msg.alert(totals.message(), QString(), MsgIcon::Information);
        return Outcome::Stay;
    }

    quote.Saved = true;
    for (int r = 0; r < lines; ++r) {
        const auto &grid = values.lines[r];
        auto &cells = quote.Items[r];
        cells[QuoteRec::CellCategory] = grid[0].trimmed();
        cells[QuoteRec::CellDescription] = grid[2].trimmed();
        cells[QuoteRec::CellItemNum] = grid[1].trimmed();
        cells[QuoteRec::CellEach] = grid[3].trimmed();
        cells[QuoteRec::CellQty] = grid[4].trimmed();
        cells[QuoteRec::CellAdj] = grid[5].trimmed();
        cells[QuoteRec::CellCatIndex] = grid[6].trimmed();
    }
    quote.Taxable = values.taxable;
    quote.ItemTop = qint16(lines - 1);
    quote.Margin = values.margin.isEmpty() ? QStringLiteral("0") : values.margin;
    quote.Comments = headerText(values.comments, quote.Comments);
    quote.PurchaseOrder = headerText(values.purchaseOrder, quote.PurchaseOrder);
    quote.ShipDate = headerText(values.shipDate, quote.ShipDate);
    quote.ShipVia = headerText(values.shipVia, quote.ShipVia);
    quote.Terms = headerText(values.terms, quote.Terms);
    quote.FOB = headerText(values.fob, quote.FOB);
    quote.Profit = *totals.profit;
    quote.Shipping = totals.shipping;
    quote.SubTotal = *totals.subTotal;
    quote.Tax = *totals.tax;
    quote.Total = *totals.total;
    quote.Adjustment = values.adjustment;

    while (!m_store.SaveQuote(quote)) {
        switch (m_store.conflict()) {
        case QuoteStore::Conflict::Changed:
            if (msg.alert(QuoteStore::conflictMessage(QuoteStore::Conflict::Changed), QStringLiteral("WARNING"),
                          MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
                quote.Saved = false;
                return Outcome::Stay;
            }
            // Saving over exactly the change seen; a newer one asks again.
            quote.ChangeCount = m_store.storedChangeCount();
            continue;
        case QuoteStore::Conflict::Invoiced:
            msg.alert(QuoteStore::conflictMessage(QuoteStore::Conflict::Invoiced), QStringLiteral("ERROR"),
                      MsgIcon::Exclamation);
            quote.Saved = false;
            return Outcome::Stay;
        case QuoteStore::Conflict::None:
            break;
        }
        if (msg.alert(QStringLiteral("Try to save again"), QStringLiteral("SAVE ERROR"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes) {
            quote.Saved = false;
            return Outcome::Close;
        }
    }
    quote.Saved = true;
    quote.ItemsMissing = false;
    return Outcome::Hide;
}
