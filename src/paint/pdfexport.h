#pragma once

#include "core/printing/drawtarget.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class Messenger;

/// Writes a document as a PDF file, with the busy pointer on while it draws. The
/// file appears only when the whole document was drawn and written; every failure
/// is shown as "number : description".
class PdfExport {
public:
    /// Draws the document; returns its failure.
    using DrawFunction = std::function<std::optional<DrawFailure>(DrawTarget &)>;

    /// `copies` copies follow each other as pages of the one file.
    static bool write(const QString &fileName, const QPageLayout &layout, int copies, Messenger &messenger,
                      const DrawFunction &draw);

    /// Failure number of a file that cannot be written.
    static constexpr int FileError = 75;
};
