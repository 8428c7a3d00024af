#include "core/quotes/quotesavesequence.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/quotes/quotestore.h"

namespace {

Currency moneyOrZero(const QString &text)
{
    return text.isEmpty() ? Currency() : Currency::parse(text);
}

} // namespace

QuoteSaveSequence::QuoteSaveSequence(AppState &state, QuoteStore &store) : m_state(state), m_store(store) {}

QuoteSaveSequence::Outcome QuoteSaveSequence::run(QuoteEditorValues &values)
{
    Messenger &msg = *m_state.messenger;
    QuoteRec &quote = m_state.CurrentQuote;
    const int lineCount = int(values.lines.size());
    if (lineCount < 1) {
        msg.alert(QStringLiteral("Nothing in quote to save."));
        return Outcome::Stay;
    }
    if (quote.ItemsMissing
        && msg.alert(QStringLiteral("Missing items(s) will NOT be saved"), QStringLiteral("WARNING"),
                     MsgIcon::Exclamation, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return Outcome::Stay;

    // Read the figures first: a caption that is not a number leaves the record untouched.
    Currency profit, shipping, subTotal, tax, total;
    try {
        profit = Currency::parse(values.profitCaption);
        shipping = moneyOrZero(values.shipCost.trimmed());
        subTotal = Currency::parse(values.subTotalCaption);
        tax = Currency::parse(values.taxCaption);
        total = Currency::parse(values.totalCaption);
    } catch (const NumberError &e) {
        msg.alert(QStringLiteral("Calculation error:") + QString::fromUtf8(e.what()), QString(),
                  MsgIcon::Information);
        return Outcome::Stay;
    }

    quote.Saved = true;
    const int lines = qMin(lineCount, int(QuoteRec::MaxLines));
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
    values.margin = values.margin.trimmed();
    quote.Margin = values.margin.isEmpty() ? QStringLiteral("0") : values.margin;
    quote.Comments = values.comments.trimmed();
    quote.PurchaseOrder = values.purchaseOrder.trimmed();
    quote.ShipDate = values.shipDate.trimmed();
    quote.ShipVia = values.shipVia.trimmed();
    quote.Terms = values.terms.trimmed();
    quote.FOB = values.fob.trimmed();
    quote.Profit = profit;
    quote.Shipping = shipping;
    quote.SubTotal = subTotal;
    quote.Tax = tax;
    quote.Total = total;

    while (!m_store.SaveQuote(quote)) {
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
