/*
 * Words what can go wrong when a quote is loaded or saved, and asks the save sequence's questions.
 * The static functions choose the text and can be used without an object; the overrides pass it to
 * the messenger and, for a question, turn the button pressed into a bool. Only Ok or Yes gives
 * true, so any other answer declines.
 */
#include "paint/quotemessages.h"

#include "paint/messenger.h"
#include "core/quotes/pricing.h"

void QuoteMessages::tellLoadFailure(Messenger &messenger, const QuoteStore::LoadOutcome &loaded,
                                    const QString &quoteNum)
{
    switch (loaded.failure) {
    case QuoteStore::LoadFailure::None:
        return;
    case QuoteStore::LoadFailure::NotFound:
        messenger.alert(QStringLiteral("Quote ") + quoteNum + QStringLiteral(" not found, possibly deleted"),
                        QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    case QuoteStore::LoadFailure::Unreadable:
        messenger.alert(QStringLiteral("Error filling quote:") + loaded.error.description, QStringLiteral("ERROR"),
                        MsgIcon::Exclamation);
        return;
    }
}

void QuoteMessages::tellSaveFailure(Messenger &messenger, const QuoteStore::SaveOutcome &saved)
{
    using F = QuoteStore::SaveFailure;
    QString lead;
    switch (saved.failure) {
    case F::None:
    // A conflict has its own boxes, overwriteChanged() and invoicedElsewhere().
    case F::Conflict:
        return;
    case F::Busy:
        lead = QStringLiteral("Information may be busy");
        break;
    case F::NotFound:
        // The step names the failure; the engine's words add nothing.
        messenger.alert(QStringLiteral("Quote not found, possibly deleted:  :: "), QStringLiteral("ERROR"),
                        MsgIcon::Exclamation);
        // Returns instead of breaking out, because the shared message below would add the
        // description.
        return;
    case F::Numbering:
        lead = QStringLiteral("EC2 ");
        break;
    case F::Checking:
        lead = QStringLiteral("EC3 ");
        break;
    case F::Writing:
        lead = QStringLiteral("EC4 ");
        break;
    case F::Committing:
        lead = QStringLiteral("EC5 ");
        break;
    }
    // With the description "disk full", a Writing failure reads "EC4  :: disk full"; the two
    // blanks are the end of the lead and the start of the separator.
    messenger.alert(lead + QStringLiteral(" :: ") + saved.error.description, QStringLiteral("ERROR"),
                    MsgIcon::Exclamation);
}

QString QuoteMessages::conflictMessage(QuoteStore::Conflict conflict)
{
    switch (conflict) {
    case QuoteStore::Conflict::None:
        break;
    case QuoteStore::Conflict::Changed:
        return QStringLiteral("This quote was changed by another user since you opened it. Save your version anyway?");
    case QuoteStore::Conflict::Invoiced:
        return QStringLiteral("This quote was invoiced by another user with other lines than these, and an "
                              "invoice's lines are never saved over; close it and open it again.");
    }
    // Reached with no conflict: an empty text means there is nothing to show.
    return {};
}

QString QuoteMessages::refusalText(const TextRefusal &refusal)
{
    switch (refusal.box) {
    case TextRefusal::Box::Quantity:
        // Both values go into one arg() call, which replaces the markers in a single pass: a typed
        // "%1" is shown as typed and not taken for a marker.
        return QStringLiteral("The quantity of item %1 is not a whole number: \"%2\"").arg(refusal.item, refusal.text);
    case TextRefusal::Box::Price:
        return QStringLiteral("The price of item %1 is not a number: \"%2\"").arg(refusal.item, refusal.text);
    case TextRefusal::Box::Margin:
        // No item is named here or for the shipping cost; refusal.item is not read.
        return QStringLiteral("The margin is not a number: \"%1\"").arg(refusal.text);
    case TextRefusal::Box::Shipping:
        return QStringLiteral("The shipping cost is not a number: \"%1\"").arg(refusal.text);
    }
    return {};
}

void QuoteMessages::busy(bool on)
{
    // Not tied to a scope: the pointer stays busy until a call with false.
    m_messenger.setBusy(on);
}

void QuoteMessages::nothingToSave()
{
    m_messenger.alert(QStringLiteral("Nothing in quote to save."));
}

void QuoteMessages::refuse(const TextRefusal &refusal)
{
    m_messenger.alert(refusalText(refusal), QString(), MsgIcon::Exclamation);
}

bool QuoteMessages::saveWithoutMissing()
{
    return m_messenger.alert(QStringLiteral("Missing items(s) will NOT be saved"), QStringLiteral("WARNING"),
                             MsgIcon::Exclamation, MsgButtons::OkCancel)
        == MsgAnswer::Ok;
}

void QuoteMessages::calculationFailed(const Totals &totals)
{
    m_messenger.alert(totals.message(), QString(), MsgIcon::Information);
}

bool QuoteMessages::overwriteChanged()
{
    return m_messenger.alert(conflictMessage(QuoteStore::Conflict::Changed), QStringLiteral("WARNING"),
                             MsgIcon::Question, MsgButtons::YesNo)
        == MsgAnswer::Yes;
}

void QuoteMessages::invoicedElsewhere()
{
    m_messenger.alert(conflictMessage(QuoteStore::Conflict::Invoiced), QStringLiteral("ERROR"), MsgIcon::Exclamation);
}

bool QuoteMessages::tryAgain(const QuoteStore::SaveOutcome &failed)
{
    // Two boxes follow each other: why the save failed, then whether to try again. An outcome that
    // tellSaveFailure() passes over in silence gets the question alone.
    tellSaveFailure(m_messenger, failed);
    return m_messenger.alert(QStringLiteral("Try to save again"), QStringLiteral("SAVE ERROR"), MsgIcon::Question,
                             MsgButtons::YesNo)
        == MsgAnswer::Yes;
}
