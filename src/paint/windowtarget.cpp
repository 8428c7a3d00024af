/*
 * Paints a white sheet centred in the window and sets the painter up so that drawing in printer
 * units lands on its document area.
 */
#include "paint/windowtarget.h"

#include "paint/paperarea.h"

#include <QPageLayout>
#include <QPainter>

WindowTarget::WindowTarget(QPainter &painter, const QPageLayout &layout, int resolution, const QSize &area)
{
    const QSize paper = layout.fullRectPixels(resolution).size();
    const QRect printable = layout.paintRectPixels(resolution);
    const QRect document = PaperArea::documentRect(layout, resolution).translated(printable.topLeft());
    // The tighter side decides: a 1000 x 2000 sheet in a 500 x 500 area takes 0.25 and shows as
    // 250 x 500.
    const qreal scale = qMin(area.width() / qreal(paper.width()), area.height() / qreal(paper.height()));
    const QSizeF shown = QSizeF(paper) * scale;
    // The sheet, centred in the area.
    const QRectF sheet(QPointF((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
    painter.fillRect(sheet, Qt::white);
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    // Follows the scaling, so this offset is in printer units; the sheet's corner above is in
    // window pixels.
    painter.translate(document.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    attach(&painter, document.size(), resolution / 72.0, QStringLiteral("The preview window can't be drawn on"));
    clearPage();
}

void WindowTarget::newPage()
{
    ensureActive();
    // An empty clip hides later drawing while the painter stays active, so those calls do not
    // throw.
    painter()->setClipRect(QRect(), Qt::ReplaceClip);
}
