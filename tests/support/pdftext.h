#pragma once

#include <QString>

/// A PDF file as a reader gets it, through poppler's tools.
class PdfText {
public:
    /// The text of every page (pdftotext), in its printed layout unless `layout` is false;
    /// empty when the file cannot be read.
    static QString of(const QString &pdf, bool layout = true);
    /// The number of pages (pdfinfo), -1 when the file cannot be read.
    static int pages(const QString &pdf);
};
