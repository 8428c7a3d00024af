#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

/// A logo decoded from the bytes of its PNG, JPEG or SVG file (the format their
/// first bytes say, nothing else): drawn sharp at any scale, an SVG as vectors
/// and an image at its own resolution.
class LogoPicture {
public:
    explicit LogoPicture(const QByteArray &bytes);
    ~LogoPicture();

    /// True when it cannot be painted: the bytes do not decode, or make an image
    /// too large to be a logo.
    bool isNull() const;
    /// Pixels of an image (as its file declares them when it is too large to
    /// decode), the declared size of an SVG; empty when the bytes do not decode.
    QSize size() const;
    /// Paints it filling `target` (whose proportions the caller chose).
    void paint(QPainter &painter, const QRectF &target) const;
    /// It as an image of `size` pixels, on white, for a window to show.
    QImage image(const QSize &size) const;

private:
    QImage m_image;
    QSize m_tooLarge;  ///< the declared size of an image left undecoded
    std::unique_ptr<QSvgRenderer> m_svg;
};
