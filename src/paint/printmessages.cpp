/*
 * Turns the outcomes of preparing, building and drawing a printout into message boxes, each with a
 * beep through alert(). An outcome without a problem shows nothing. drawBusy() also runs the
 * drawing itself and passes its failure to the DrawFailure form of tell().
 */
#include "paint/printmessages.h"

#include "paint/messenger.h"

void PrintMessages::tell(Messenger &messenger, const PrintPreparation::Outcome &outcome, const QString &quoteNum)
{
    using Problem = PrintPreparation::Problem;
    const QString &why = outcome.error.description;
    switch (outcome.problem) {
    case Problem::None:
        return;
    case Problem::CustomerUnreadable:
        messenger.alert(QStringLiteral("Can't open customer table:") + why);
        return;
    case Problem::CustomerNotFound:
        messenger.alert(QStringLiteral("Can't find customer:") + why);
        return;
    case Problem::QuoteUnreadable:
        messenger.alert(QStringLiteral("Error filling quote:") + why, QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    case Problem::QuoteNotFound:
        // Names the quote by the caller's number; the outcome's description is not shown.
        messenger.alert(QStringLiteral("Quote ") + quoteNum + QStringLiteral(" not found, possibly deleted"),
                        QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    case Problem::ItemsMissing:
        messenger.alert(QStringLiteral("Print cancelled, items missing"), QStringLiteral("ERROR"),
                        MsgIcon::Exclamation);
        return;
    }
}

void PrintMessages::tell(Messenger &messenger, const ReportBuilder::Outcome &outcome)
{
    using Result = ReportBuilder::Outcome::Result;
    // A result that is neither of these two shows nothing.
    if (outcome.result == Result::NoData)
        messenger.alert(QStringLiteral("No data is available"));
    else if (outcome.result == Result::Failed)
        messenger.alert(outcome.error.description, QString(), MsgIcon::Exclamation);
}

void PrintMessages::tell(Messenger &messenger, const DrawFailure &failure)
{
    messenger.alert(failure.text(), QStringLiteral("ERROR"), MsgIcon::Exclamation);
}

bool PrintMessages::drawBusy(Messenger &messenger, const std::function<std::optional<DrawFailure>()> &draw)
{
    std::optional<DrawFailure> failure;
    {
        // The inner scope brings the normal pointer back before the message box opens. It does so
        // too when draw() throws, but the exception then goes on to the caller untold.
        BusyPointer busy(messenger);
        failure = draw();
    }
    if (failure)
        tell(messenger, *failure);
    return !failure;
}
