#include "paint/pdfexport.h"

#include "core/printing/drawtarget.h"
#include "paint/pagetarget.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
constexpr int Resolution = 1200;
}

bool PdfExport::write(const QString &fileName, const QPageLayout &layout, int copies, Messenger &messenger,
                      const DrawFunction &draw)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        DrawFailure(FileError, QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString()))
            .report(messenger);
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Tallyman"));
        writer.setTitle(QFileInfo(fileName).completeBaseName());
        PageTarget target(writer, QFileInfo(fileName).fileName());
        try {
            for (int copy = 0; copy < qMax(1, copies); ++copy) {
                if (copy > 0)
                    target.NewPage();
                if (!draw(target)) {
                    file.cancelWriting();
                    return false;
                }
            }
            target.EndDoc();
        } catch (const DrawFailure &e) {
            file.cancelWriting();
            e.report(messenger);
            return false;
        }
    }
    if (!file.commit()) {
        DrawFailure(FileError, QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString()))
            .report(messenger);
        return false;
    }
    return true;
}
