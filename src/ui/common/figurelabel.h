#pragma once

#include <QString>

class QLabel;

/// A label that shows a figure beside its title. Its accessible name is the title
/// with the figure ("Total 1232.09"), kept current as the figure changes, so a
/// screen reader reads the value and not only the title. The title is the label's
/// accessible name as the window was built.
class FigureLabel {
public:
    /// Shows `figure`; `spoken` is the figure as it is read out, when the shown
    /// form reads badly (":0012" is read as 12).
    static void show(QLabel *label, const QString &figure, const QString &spoken = QString());
};
