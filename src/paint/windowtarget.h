#pragma once

#include "paint/paintertarget.h"

#include <QRectF>

class QPageLayout;

/// The preview window's surface: the sheet of paper of a page layout, scaled to
/// fit the window's drawing area, with the document in the paper's document area
/// in the printer's own units (`resolution` dots per inch) and fonts, so that the
/// window shows the page exactly as it prints. The painter belongs to the
/// window's paint event.
class WindowTarget : public PainterTarget {
public:
    WindowTarget(QPainter &painter, const QPageLayout &layout, int resolution, const QSize &area);

    /// The sheet's rectangle in the window's pixels (centred in the area).
    QRectF paperRect() const { return m_paperRect; }

    /// The window shows one page: a new one clears it.
    void NewPage() override { clearPage(); }
    void EndDoc() override {}

private:
    QRectF m_paperRect;
};
