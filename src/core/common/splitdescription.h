#pragma once

#include <QString>

/// The two display lines of an item description.
struct DescriptionLines {
    QString first;
    QString second;  ///< empty when the description holds no "|"
};

/// Splits a description at its first "|" into two display lines.
DescriptionLines splitDescription(const QString &description);
