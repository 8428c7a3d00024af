#pragma once

#include <QPrinter>
#include <memory>

class DialogRunner;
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

    static constexpr int MaxCopies = 5;

private:
    std::unique_ptr<QPrinter> m_printer;
};
