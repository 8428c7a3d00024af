/*
 * Holds a logo either as an SVG renderer or as a decoded image, chosen from the bytes when it is
 * built, and paints whichever it has. Bytes that give neither leave it null, and painting then
 * draws nothing.
 */
#include "paint/logopicture.h"

#include "core/admin/companylogo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

LogoPicture::LogoPicture(const QByteArray &bytes)
{
    const CompanyLogo::Format format = CompanyLogo::formatOf(bytes);
    if (format == CompanyLogo::Format::Svg) {
        m_svg = std::make_unique<QSvgRenderer>(bytes);
        // An SVG without a usable default size is dropped like an invalid one, since size() would
        // have nothing to report.
        if (!m_svg->isValid() || m_svg->defaultSize().isEmpty())
            m_svg.reset();
        else
            m_svg->setAspectRatioMode(Qt::KeepAspectRatio);
        return;
    }
    if (format == CompanyLogo::Format::None)
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format == CompanyLogo::Format::Png ? "png" : "jpeg");
    // A camera's JPEG stands the way it was taken.
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    // One side over the limit is enough to refuse the picture.
    if (declared.width() > CompanyLogo::MaxPixels || declared.height() > CompanyLogo::MaxPixels) {
        // Never decoded: judged by its declared size alone.
        m_tooLarge = declared;
        return;
    }
    m_image = reader.read();
}

bool LogoPicture::isNull() const
{
    return !m_svg && m_image.isNull();
}

// Defined where QSvgRenderer is a complete type, which the unique pointer needs to delete it.
LogoPicture::~LogoPicture() = default;

QSize LogoPicture::size() const
{
    if (m_svg)
        return m_svg->defaultSize();
    // A picture refused as too large still reports its declared size although isNull() is true.
    return m_image.isNull() ? m_tooLarge : m_image.size();
}

void LogoPicture::paint(QPainter &painter, const QRectF &target) const
{
    if (isNull())
        return;
    if (m_svg) {
        m_svg->render(&painter, target);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A PDF keeps the image as it is, not as a JPEG copy.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(target, m_image);
    painter.restore();
}

QImage LogoPicture::image(const QSize &size) const
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the fill also puts white behind transparent parts and
    // gives a blank picture when the logo is null.
    out.fill(Qt::white);
    QPainter painter(&out);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}
