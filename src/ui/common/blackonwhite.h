#pragma once

#include <QList>

class QWidget;

/// Boxes, lists and grids drawn black on white whatever the desktop theme, through
/// their palettes (a style sheet would route every cell a grid draws through the
/// style sheet machinery); the scroll bars of lists and grids are plain white.
class BlackOnWhite {
public:
    static void apply(const QList<QWidget *> &widgets);
};
