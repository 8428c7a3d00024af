/*
 * Builds mouse events at a row's position and sends them straight to the grid's viewport.
 */
#include "support/ui/gridmouse.h"

#include "ui/common/grid.h"

#include <QApplication>
#include <QMouseEvent>

void GridMouse::send(Grid &grid, QEvent::Type type, int row, Qt::MouseButton button)
{
    // Rows count from 1 here and from 0 in the model.
    const QPoint p = grid.visualRect(grid.model()->index(row - 1, 0)).center();
    // Qt lists the buttons still down after the event, so a release has none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), QPointF(grid.viewport()->mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &e);
}

void GridMouse::click(Grid &grid, int row, Qt::MouseButton button)
{
    send(grid, QEvent::MouseButtonPress, row, button);
    send(grid, QEvent::MouseButtonRelease, row, button);
}
