#pragma once

#include <QString>
#include <QStringList>

/// The faces the documents name, mapped to the metric-compatible Liberation
/// faces this platform has.
class FontFaces {
public:
    /// "times new roman" → "Liberation Serif", "MS Sans Serif" and "small fonts" →
    /// "Liberation Sans", "courier new" → "Liberation Mono"; other names unchanged.
    static QString family(const QString &name);

    /// The face for `name`, then the faces that print what it lacks: Latin, Greek
    /// and Cyrillic, Hebrew, Arabic, the CJK scripts, then symbols and emoji.
    static QStringList families(const QString &name);
};
