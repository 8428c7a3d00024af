#include "paint/paperarea.h"

#include <QPageLayout>
#include <QtMath>

QRect PaperArea::documentRect(const QPageLayout &layout, int resolution)
{
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    const int edge = qCeil(MinEdgeMm / 25.4 * resolution);
    const QRect safe = paper.adjusted(edge, edge, -edge, -edge);
    return printable.intersected(safe).translated(-printable.topLeft());
}
