#include "paint/paintertarget.h"

#include "paint/fontfaces.h"
#include "paint/pictures.h"

#include <QImage>
#include <QPainter>

namespace {
constexpr qreal LinePoints = 0.6;  // line weight of rules and boxes
}

PainterTarget::PainterTarget() : m_metrics(m_font) {}

void PainterTarget::attach(QPainter *painter, QSize units, qreal pixelsPerPoint, const QString &inactiveText)
{
    m_painter = painter;
    m_units = units;
    m_pixelsPerPoint = pixelsPerPoint;
    m_inactiveText = inactiveText;
    setFont(QStringLiteral("times new roman"), 10, false, false);
}

void PainterTarget::ensureActive() const
{
    if (!m_painter || !m_painter->isActive())
        throw DrawFailure(DrawFailure::PrinterError, m_inactiveText);
}

void PainterTarget::clearPage()
{
    ensureActive();
    m_painter->fillRect(QRect(QPoint(0, 0), m_units), Qt::white);
}

void PainterTarget::applyFont(const QString &name, int pointSize, bool bold, bool italic, bool underline)
{
    QFont font(FontFaces::family(name));
    font.setPixelSize(qMax(1, qRound(pointSize * m_pixelsPerPoint)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted outlines keep widths proportional at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    m_font = font;
    m_metrics = m_painter ? QFontMetricsF(m_font, m_painter->device()) : QFontMetricsF(m_font);
}

int PainterTarget::TextWidth(const QString &text) const
{
    return qRound(m_metrics.horizontalAdvance(text));
}

int PainterTarget::TextHeight(const QString &) const
{
    return qRound(m_metrics.height());
}

void PainterTarget::drawText(int x, int y, const QString &text)
{
    ensureActive();
    m_painter->setFont(m_font);
    m_painter->setPen(Qt::black);
    m_painter->drawText(QPointF(x, y + m_metrics.ascent()), text);
}

void PainterTarget::drawLine(int x1, int y1, int x2, int y2)
{
    ensureActive();
    m_painter->setPen(QPen(Qt::black, LinePoints * m_pixelsPerPoint, Qt::SolidLine, Qt::SquareCap));
    m_painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterTarget::drawBox(int x1, int y1, int x2, int y2)
{
    ensureActive();
    m_painter->setPen(QPen(Qt::black, LinePoints * m_pixelsPerPoint, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PainterTarget::fillBar(int x1, int y1, int x2, int y2)
{
    ensureActive();
    QRectF bar = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // A bar thinner than a line still shows as one.
    if (bar.height() < LinePoints * m_pixelsPerPoint)
        bar.setHeight(LinePoints * m_pixelsPerPoint);
    m_painter->fillRect(bar, Qt::black);
}

bool PainterTarget::PaintPicture(const QString &name, int x, int y, int width, int height)
{
    if (!m_painter || !m_painter->isActive())
        return false;
    const QImage picture = Pictures::image(name);
    if (picture.isNull())
        return false;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(QRectF(x, y, width, height), picture);
    return true;
}
