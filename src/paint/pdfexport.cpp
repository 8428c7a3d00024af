/*
 * Draws the copies of a document into a QPdfWriter over a QSaveFile, which puts the file in place
 * only at commit(). A failure returned by the drawing function and one thrown by the target meet
 * in one variable. Whichever it is, the file is cancelled and the messenger tells it.
 */
#include "paint/pdfexport.h"

#include "paint/messenger.h"
#include "paint/pagetarget.h"
#include "paint/printmessages.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
constexpr int Resolution = 1200;

DrawFailure writeFailure(const QString &fileName, const QSaveFile &file)
{
    return DrawFailure(PdfExport::FileError, QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString()));
}
} // namespace

bool PdfExport::write(const QString &fileName, const QPageLayout &layout, int copies, Messenger &messenger,
                      const DrawFunction &draw)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        PrintMessages::tell(messenger, writeFailure(fileName, file));
        return false;
    }
    std::optional<DrawFailure> failure;
    {
        // This scope ends the painter, the writer and the busy pointer before the file is
        // committed or a message is shown.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Tallyman"));
        writer.setTitle(QFileInfo(fileName).completeBaseName());
        PageTarget target(writer, QFileInfo(fileName).fileName());
        BusyPointer busy(messenger);
        try {
            // Three copies need two page breaks; a count of 0 or less still writes one copy.
            for (int copy = 0; copy < qMax(1, copies) && !failure; ++copy) {
                if (copy > 0)
                    target.newPage();
                failure = draw(target);
            }
            if (!failure)
                target.endDoc();
        } catch (const DrawFailure &e) {
            failure = e;
        }
    }
    if (failure) {
        file.cancelWriting();
        PrintMessages::tell(messenger, *failure);
        return false;
    }
    if (!file.commit()) {
        PrintMessages::tell(messenger, writeFailure(fileName, file));
        return false;
    }
    return true;
}
