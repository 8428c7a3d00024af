/*
 * Sets up a painter target for a window, or for measuring alone.
 */
#include "paint/surfacetarget.h"

#include "paint/paperarea.h"

#include <QPageLayout>
#include <QPainter>

SurfaceTarget::SurfaceTarget(QPainter &painter, const QSize &size, qreal pixelsPerPoint)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    attach(&painter, size, pixelsPerPoint, QStringLiteral("The report window can't be drawn on"));
    // Needs the painter and the size that attach() has just stored.
    clearPage();
}

SurfaceTarget::SurfaceTarget(const QSize &size, qreal pixelsPerPoint)
{
    // With no painter, textWidth() still answers, while ensureActive() throws with this text.
    attach(nullptr, size, pixelsPerPoint, QStringLiteral("A surface that is only measured can't be drawn on"));
}

SurfaceTarget::SurfaceTarget(const QPageLayout &layout, int resolution)
    : SurfaceTarget(PaperArea::documentRect(layout, resolution).size(), resolution / 72.0)
{
}
