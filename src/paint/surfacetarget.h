#pragma once

#include "paint/paintertarget.h"

class QPageLayout;

/// A whole drawing area in its own pixels: the report window's client area,
/// drawn in its paint event. Without a painter it only measures: the printed
/// page's width in the printer's units and fonts, before any job starts.
class SurfaceTarget : public PainterTarget {
public:
    /// The painter's area of `size` pixels, `pixelsPerPoint` pixels to a point of font size.
    SurfaceTarget(QPainter &painter, const QSize &size, qreal pixelsPerPoint);
    /// Only measures an area of `size` pixels; drawing on it fails.
    SurfaceTarget(const QSize &size, qreal pixelsPerPoint);
    /// Only measures the document area of a page of this layout at `resolution` dots per inch.
    SurfaceTarget(const QPageLayout &layout, int resolution);

    /// The window shows one page: a new one clears it.
    void newPage() override { clearPage(); }
    void endDoc() override {}
};
