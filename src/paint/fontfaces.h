#pragma once

#include <QString>

/// The faces the documents name, mapped to the metric-compatible Liberation
/// faces this platform has.
class FontFaces {
public:
    /// "times new roman" → "Liberation Serif", "MS Sans Serif" and "small fonts" →
    /// "Liberation Sans", "courier new" → "Liberation Mono"; other names unchanged.
    static QString family(const QString &name);
};
