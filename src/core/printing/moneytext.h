#pragma once

#include <QString>

/// Amounts as a reader of a printed page takes them in: plain figures grouped by
/// thousands ("120,409.61"). Files for other programs keep the plain figures.
class MoneyText {
public:
    /// A plain decimal text ("-1234567.5") with its whole part grouped by
    /// thousands; any other text unchanged.
    static QString grouped(const QString &plain);
};
