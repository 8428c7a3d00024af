#pragma once

#include "core/printing/drawtarget.h"
#include "core/printing/printpreparation.h"
#include "core/printing/reportbuilder.h"

#include <functional>
#include <optional>

class Messenger;

/// The words the program and the data tool tell the outcomes of printing in.
class PrintMessages {
public:
    /// Beeps and tells why quote `quoteNum` is not ready to print; nothing when it
    /// is, or when the quote storage has said why already.
    static void tell(Messenger &messenger, const PrintPreparation::Outcome &outcome, const QString &quoteNum);
    /// Beeps and tells why a report was not built; nothing when it was.
    static void tell(Messenger &messenger, const ReportBuilder::Outcome &outcome);
    /// Beeps and shows "number : description" with the exclamation icon, title "ERROR".
    static void tell(Messenger &messenger, const DrawFailure &failure);
    /// Runs `draw` with the busy pointer on, then tells its failure; false then.
    static bool drawBusy(Messenger &messenger, const std::function<std::optional<DrawFailure>()> &draw);
};
