#pragma once

#include <QEvent>
#include <Qt>

class Grid;

/// The mouse over a grid's row, as the platform delivers it to the view.
class GridMouse {
public:
    /// One event over the first cell of row `row` (from 1).
    static void send(Grid &grid, QEvent::Type type, int row, Qt::MouseButton button);
    /// Press and release over row `row`.
    static void click(Grid &grid, int row, Qt::MouseButton button = Qt::LeftButton);
};
