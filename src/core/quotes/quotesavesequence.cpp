/*
 * Takes the editor's values through a save: checks that need no database come first, then the
 * pricing, then the copy into the current quote, then the store. An early stop returns Stay before
 * the record is touched. Once fill has run, save repeats the store call for as long as the
 * dialogue's answers ask for it. The outcome tells the editor whether to stay open, hide or close.
 */
#include "core/quotes/quotesavesequence.h"

#include "core/app/appstate.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"

#include <QRegularExpression>

namespace {

bool isPlainDecimal(const QString &text)
{
    // "12", "12." and ".5" match; a sign, a lone point or an empty text does not, so callers test
    // for empty first.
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

QuoteSaveSequence::QuoteSaveSequence(AppState &state, QuoteStore &store, QuoteSaveDialogue &dialogue)
    : m_state(state), m_store(store), m_dialogue(dialogue)
{
}

std::optional<TextRefusal> QuoteSaveSequence::checkTexts(const QuoteEditorValues &values)
{
    using Box = TextRefusal::Box;
    // The trimmed text is checked, but the refusal carries the text as typed. Margin comes first,
    // so when both boxes are wrong the margin is the one reported.
    const QString margin = values.margin.trimmed();
    if (!margin.isEmpty() && !isPlainDecimal(margin))
        return TextRefusal{Box::Margin, QString(), values.margin};
    const QString shipping = values.shipCost.trimmed();
    if (!shipping.isEmpty() && !isPlainDecimal(shipping))
        return TextRefusal{Box::Shipping, QString(), values.shipCost};
    return std::nullopt;
}

QuoteSaveSequence::Outcome QuoteSaveSequence::run(QuoteEditorValues &values)
{
    const QuoteRec &quote = m_state.currentQuote;
    if (values.lines.isEmpty()) {
        m_dialogue.nothingToSave();
        return Outcome::Stay;
    }
    if (const auto refused = checkTexts(values)) {
        m_dialogue.refuse(*refused);
        return Outcome::Stay;
    }
    if (quote.itemsMissing && !m_dialogue.saveWithoutMissing())
        return Outcome::Stay;

    // The stored figures are priced here, by the routine the editor shows them with;
    // a quote whose calculation fails is never stored.
    values.margin = values.margin.trimmed();
    // The tax rate is the one in the admin settings now, not the one the quote was loaded with.
    const Totals totals = values.lines.totals(PriceTerms{values.shipCost.trimmed(), values.margin, values.taxable,
                                                         m_state.adminInfo.taxRate, values.adjustment});
    if (!totals.ok()) {
        m_dialogue.calculationFailed(totals);
        return Outcome::Stay;
    }
    // fill dereferences the optional figures, so it may run only after totals.ok() has held.
    fill(values, totals);
    return save();
}

void QuoteSaveSequence::fill(QuoteEditorValues &values, const Totals &totals)
{
    QuoteRec &quote = m_state.currentQuote;
    // Set before the store is called; save() takes it back when it ends without storing.
    quote.saved = true;
    values.lines.toQuote(quote);
    quote.taxable = values.taxable;
    quote.margin = values.margin.isEmpty() ? QStringLiteral("0") : values.margin;
    quote.comments = headerText(values.comments, quote.comments);
    quote.purchaseOrder = headerText(values.purchaseOrder, quote.purchaseOrder);
    quote.shipDate = headerText(values.shipDate, quote.shipDate);
    quote.shipVia = headerText(values.shipVia, quote.shipVia);
    quote.terms = headerText(values.terms, quote.terms);
    quote.fob = headerText(values.fob, quote.fob);
    quote.profit = *totals.profit;
    quote.shipping = totals.shipping;
    quote.subTotal = *totals.subTotal;
    quote.tax = *totals.tax;
    quote.total = *totals.total;
    quote.adjustment = values.adjustment;
}

QuoteSaveSequence::Outcome QuoteSaveSequence::save()
{
    QuoteRec &quote = m_state.currentQuote;
    for (;;) {
        m_dialogue.busy(true);
        const QuoteStore::SaveOutcome saved = m_store.saveQuote(quote);
        m_dialogue.busy(false);
        if (saved)
            break;
        // The store's conflict is asked for only after a Conflict failure. Other failures count as
        // None, which leads to the question whether to try again.
        const QuoteStore::Conflict conflict =
            saved.failure == QuoteStore::SaveFailure::Conflict ? m_store.conflict() : QuoteStore::Conflict::None;
        // If the quote was read at count 3 and the store now holds 5, agreeing sets 5 and the next
        // attempt passes the check, unless the count has moved on again.
        if (conflict == QuoteStore::Conflict::Changed && m_dialogue.overwriteChanged()) {
            // Saving over exactly the change seen; a newer one asks again.
            quote.changeCount = m_store.storedChangeCount();
            continue;
        }
        if (conflict == QuoteStore::Conflict::Invoiced)
            m_dialogue.invoicedElsewhere();
        if (conflict == QuoteStore::Conflict::None && m_dialogue.tryAgain(saved))
            continue;
        // Declining to overwrite, or meeting an invoice, keeps the editor open with its contents;
        // giving up on any other failure closes it.
        quote.saved = false;
        return conflict == QuoteStore::Conflict::None ? Outcome::Close : Outcome::Stay;
    }
    quote.saved = true;
    // The lines just stored leave out the missing items, so the next save need not ask about them.
    quote.itemsMissing = false;
    return Outcome::Hide;
}
