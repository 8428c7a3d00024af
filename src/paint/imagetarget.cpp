/*
 * Sets up a white page image and a painter on it, scaled so that drawing in points (72 to the
 * inch) lands on the right pixels: 612 points at 150 dots per inch become 1275 pixels.
 */
#include "paint/imagetarget.h"

ImageTarget::ImageTarget(const QSizeF &pagePoints, int dotsPerInch)
    : m_image((pagePoints * (dotsPerInch / 72.0)).toSize(), QImage::Format_RGB32)
{
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    attach(&m_painter, m_image.size(), dotsPerInch / 72.0, QStringLiteral("The page image can't be drawn on"));
}

void ImageTarget::endDoc()
{
    // Calling this again does nothing.
    if (m_painter.isActive())
        m_painter.end();
}
