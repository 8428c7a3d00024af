#pragma once

#include "core/printing/drawtarget.h"

#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

class DialogRunner;
class Messenger;
struct AppState;
class QWidget;

/// The printer chosen in print set-up, shared by every window that prints. Its
/// page layout is the paper of every document the program shows, prints or saves
/// as PDF: the printer's own (the default printer's at first), else the locale's.
class PrinterSetup {
public:
    PrinterSetup();

    QPrinter &printer() { return *m_printer; }

    /// Shows the printer dialog titled "Print setup". Cancel or failure ends silently.
    /// The copies chosen become PrintCopies, clamped to 5 (the dialog's value too).
    bool run(DialogRunner &dialogs, AppState &state, QWidget *parent);

    /// True when print set-up chose an installed printer, not a PDF file.
    bool printsOnPrinter() const;
    /// The PDF file print set-up chose; empty when it chose none.
    QString chosenPdfFile() const;
    /// One job on the chosen printer, drawn with the busy pointer on and then ended;
    /// a failure is told and ends the job. False then.
    bool printJob(Messenger &messenger, const std::function<std::optional<DrawFailure>(DrawTarget &)> &draw);

    static constexpr int MaxCopies = 5;

private:
    std::unique_ptr<QPrinter> m_printer;
};
