#include "paint/windowtarget.h"

#include <QPainter>

WindowTarget::WindowTarget(QPainter &painter, const QSizeF &pagePoints, const QSize &area)
{
    // Half-size page in preview points, UnitsPerPoint units each.
    const QSize units = (pagePoints * (UnitsPerPoint / 2.0)).toSize();
    const qreal scale = qMin(area.width() / qreal(units.width()), area.height() / qreal(units.height()));
    const QSizeF shown = QSizeF(units) * scale;
    m_pageRect = QRectF(QPointF((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
    painter.translate(m_pageRect.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    attach(&painter, units, UnitsPerPoint, QStringLiteral("The preview window can't be drawn on"));
    clearPage();
}
