#pragma once

#include "paint/paintertarget.h"

#include <QSizeF>

/// The preview window's surface: a page of the printer's paper shown at half
/// size, drawn with the preview fonts and scaled to fit the window. The painter
/// belongs to the window's paint event.
class WindowTarget : public PainterTarget {
public:
    /// `pagePoints`: the printable area of the paper in points; `area`: the
    /// window's drawing area in its own pixels.
    WindowTarget(QPainter &painter, const QSizeF &pagePoints, const QSize &area);

    /// The page's rectangle in the window's pixels (centred in the area).
    QRectF pageRect() const { return m_pageRect; }

    /// The window is cleared: it has one page.
    void NewPage() override { clearPage(); }
    void EndDoc() override {}

    /// Units per point of a preview font; the page is pagePoints / 2 preview points.
    static constexpr qreal UnitsPerPoint = 4.0;

private:
    QRectF m_pageRect;
};
