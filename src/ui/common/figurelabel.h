#pragma once

#include <QString>

class Currency;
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
    /// Shows an amount the way every window shows money ("1,234.50"); figure() gives
    /// it back plain ("1234.50") for the rules that read it.
    static void show(QLabel *label, const Currency &amount);
    static QString figure(const QLabel *label);
};
