#pragma once

#include "core/common/currency.h"
#include "core/data/dberror.h"
#include "core/data/storedrow.h"

#include <QVariant>
#include <QtGlobal>

/// Reads numbers a data file holds. A file may hold anything in any column (text,
/// a REAL, a value past the type's range), so every conversion checks and fails
/// with "Type mismatch" (13) or "Overflow" (6) instead of guessing.
class StoredValue {
public:
    /// A money column: a whole number of ten-thousandths (Null reads as 0).
    static DbError money(const QVariant &value, Currency *out);
    /// A whole number within [low, high] (Null reads as 0).
    static DbError whole(const QVariant &value, qint64 low, qint64 high, qint64 *out);
    /// A stock or sales count: 32-bit in the file.
    static DbError count(const QVariant &value, qint64 *out);
    /// The same, read from a column of a record; a stored whole number is taken
    /// as it is, without a QVariant.
    static DbError money(const StoredRow &row, int column, Currency *out);
    static DbError whole(const StoredRow &row, int column, qint64 low, qint64 high, qint64 *out);
    static DbError count(const StoredRow &row, int column, qint64 *out);

    static DbError typeMismatch() { return DbError::make(DbError::TypeMismatch, QStringLiteral("Type mismatch")); }
    static DbError overflow() { return DbError::make(DbError::Overflow, QStringLiteral("Overflow")); }
    /// The failure of a money or number conversion as a data-file failure.
    static DbError fromNumberError(const NumberError &e);
};
