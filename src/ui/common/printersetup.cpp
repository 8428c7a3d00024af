/*
 * Keeps one high-resolution QPrinter and lets the print dialog change it in place. run() leaves
 * the user's choices in that printer, the two queries read its output format back to tell where
 * the output goes, and printJob() draws on it through a PageTarget and then ends the document.
 */
#include "ui/common/printersetup.h"

#include "core/app/appstate.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/modaldialog.h"
#include "paint/pagetarget.h"
#include "paint/paperarea.h"
#include "paint/printmessages.h"

#include <QPrintDialog>

PrinterSetup::PrinterSetup() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // A default printer brings its own paper; without one, the locale's paper.
    if (m_printer->outputFormat() != QPrinter::NativeFormat || m_printer->printerName().isEmpty())
        m_printer->setPageLayout(PaperArea::pageLayout(Paper::forUser()));
}

bool PrinterSetup::run(DialogRunner &dialogs, AppState &state, QWidget *parent)
{
    ModalDialog<QPrintDialog> dialog(m_printer.get(), parent);
    dialog->setObjectName(QStringLiteral("comdlg"));
    dialog->setWindowTitle(QStringLiteral("Print setup"));
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    // The pointer is tested after exec() because the dialog can be deleted with its parent while
    // it runs; the copies in the state then stay as they were.
    if (dialogs.exec(*dialog) != QDialog::Accepted || !dialog)
        return false;
    int copies = m_printer->copyCount();
    // A choice of 8 becomes 5 in the printer and in the state, so the two agree.
    if (copies > MaxCopies) {
        copies = MaxCopies;
        m_printer->setCopyCount(MaxCopies);
    }
    state.printCopies = qMax(1, copies);
    return true;
}

bool PrinterSetup::printsOnPrinter() const
{
    return m_printer->outputFormat() == QPrinter::NativeFormat && !m_printer->printerName().isEmpty();
}

QString PrinterSetup::chosenPdfFile() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
}

bool PrinterSetup::printJob(Messenger &messenger, const std::function<std::optional<DrawFailure>(DrawTarget &)> &draw)
{
    PageTarget target(*m_printer, m_printer->printerName());
    // endDoc() is reached only when the drawing succeeded. It can still fail by throwing, which is
    // caught below so that the caller gets a plain false.
    if (!PrintMessages::drawBusy(messenger, [&] { return draw(target); }))
        return false;
    try {
        target.endDoc();
    } catch (const DrawFailure &e) {
        PrintMessages::tell(messenger, e);
        return false;
    }
    return true;
}
