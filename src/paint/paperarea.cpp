/*
 * Works out, in whole pixels, the part of a sheet that a document may use.
 */
#include "paint/paperarea.h"

#include <QPageLayout>
#include <QtMath>

QPageLayout PaperArea::pageLayout(Paper::Size size)
{
    const QPageSize page(size == Paper::Size::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF(MinEdgeMm, MinEdgeMm, MinEdgeMm, MinEdgeMm),
                       QPageLayout::Millimeter);
}

QRect PaperArea::documentRect(const QPageLayout &layout, int resolution)
{
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    // Rounded up, so the edge is not a fraction of a pixel short of MinEdgeMm.
    const int edge = qCeil(MinEdgeMm / 25.4 * resolution);
    const QRect safe = paper.adjusted(edge, edge, -edge, -edge);
    // Starts at (0, 0) when the layout's margins are already wide enough.
    return printable.intersected(safe).translated(-printable.topLeft());
}
