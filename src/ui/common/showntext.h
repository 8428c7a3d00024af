#pragma once

#include <QString>

/// How a window shows a stored text: money in the user's locale with two decimals
/// (a unit price with up to four), a description's two lines as one line with a dash
/// between. What the windows keep and save stays the stored text.
class ShownText {
public:
    enum class Kind { Stored, Money, Price, Description };

    static QString of(Kind kind, const QString &stored);
    /// "line 1 — line 2", never the "|" that divides them in the file.
    static QString description(const QString &stored);
};
