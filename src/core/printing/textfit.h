#pragma once

#include <QString>
#include <QStringList>

class DrawTarget;

/// Fits texts into the room a printed document gives them, measured with the
/// drawing target's own metrics in its current font.
class TextFit {
public:
    /// The smallest point size a document sets a text in to make it fit.
    static constexpr int MinSize = 5;

    /// `text` broken into lines no wider than `width`: at blanks where it can, and
    /// inside a run of characters that is wider than the width by itself.
    static QStringList wrap(const DrawTarget &t, const QString &text, int width);

    /// `text` cut to `width`, ending in "…", when it is wider.
    static QString elide(const DrawTarget &t, const QString &text, int width);

    /// A user's text set apart (first-strong isolate) from the label printed around
    /// it, so that a right-to-left name keeps the label's order.
    static QString isolated(const QString &text);
};
