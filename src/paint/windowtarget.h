#pragma once

#include "paint/paintertarget.h"

class QPageLayout;

/// The preview window's surface: the sheet of paper of a page layout, scaled to
/// fit the window's drawing area, with the document in the paper's document area
/// in the printer's own units (`resolution` dots per inch) and fonts, so that the
/// window shows the page exactly as it prints. The painter belongs to the
/// window's paint event.
class WindowTarget : public PainterTarget {
public:
    WindowTarget(QPainter &painter, const QPageLayout &layout, int resolution, const QSize &area);

    /// The window shows the first page: what follows a new page is not drawn.
    void newPage() override;
    void endDoc() override {}
};
