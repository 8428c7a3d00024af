#pragma once

#include "paint/paintertarget.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>

/// A page drawn into an image at a given resolution, with the printer's fonts:
/// what the printer would put on paper, as pixels.
class ImageTarget : public PainterTarget {
public:
    ImageTarget(const QSizeF &pagePoints, int dotsPerInch);

    /// The page; finish drawing (EndDoc) before using it.
    const QImage &image() const { return m_image; }

    void newPage() override { clearPage(); }
    void endDoc() override;

private:
    QImage m_image;
    QPainter m_painter;
};
