#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class DrawTarget;
class Messenger;

/// Writes a document as a PDF file. The file appears only when the whole document
/// was drawn and written; every failure is shown as "number : description".
class PdfExport {
public:
    /// Draws the document; returns false after it has shown its own failure.
    using DrawFunction = std::function<bool(DrawTarget &)>;

    /// `copies` copies follow each other as pages of the one file.
    static bool write(const QString &fileName, const QPageLayout &layout, int copies, Messenger &messenger,
                      const DrawFunction &draw);

    /// Failure number of a file that cannot be written.
    static constexpr int FileError = 75;
};
