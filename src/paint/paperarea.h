#pragma once

#include "core/printing/paper.h"

#include <QPageLayout>
#include <QRect>

/// Where a document is drawn on a sheet of paper: the printable area of the page
/// layout, kept at least MinEdgeMm from every edge of the paper, as most printers
/// cannot print closer. The printer, the PDF file and the preview all draw there.
class PaperArea {
public:
    static constexpr double MinEdgeMm = Paper::MinMarginMm;

    /// A portrait sheet of this paper with margins of MinEdgeMm: the page of every
    /// document written without a printer.
    static QPageLayout pageLayout(Paper::Size size);

    /// The area in pixels at `resolution` dots per inch, relative to the top left
    /// of the layout's printable area (a paged device's origin).
    static QRect documentRect(const QPageLayout &layout, int resolution);
};
