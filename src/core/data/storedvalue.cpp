/*
 * Turns stored values of differing types into range-checked whole numbers, and builds money and
 * counts on them. The overloads for a StoredRow try the direct integer read first and leave
 * everything else to the QVariant form. Results are set to 0 before the checks, so a failed read
 * leaves 0 beside its error.
 */
#include "core/data/storedvalue.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

DbError StoredValue::whole(const QVariant &value, qint64 low, qint64 high, qint64 *out)
{
    *out = 0;
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool: {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        // A quint64 past the signed range turns negative in toLongLong: 9223372036854775808
        // becomes the lowest qint64, which the range check below could let through. The unsigned
        // comparison catches it first.
        if (!ok || (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(high)))
            return overflow();
        if (v < low || v > high)
            return overflow();
        *out = v;
        return {};
    }
    case QMetaType::Double: {
        // A REAL with no fraction is a whole number written by another program.
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d)
            return typeMismatch();
        // double(high) for the largest qint64 rounds up to 2^63, which a qint64 cannot hold, so
        // the range test alone would admit it and the cast below would be undefined. The limit of
        // 9.2e18 stays clear of that edge.
        if (!(d >= double(low) && d <= double(high)) || std::fabs(d) >= 9.2e18)
            return overflow();
        *out = qint64(d);
        return {};
    }
    default: {
        // Text that SQLite could not store as a number: only plain digits pass.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        // "99999999999999999999" is all digits, so it failed only by size and is an overflow;
        // "1.5" and "abc" are type mismatches.
        if (!ok) {
            static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
            return digits.match(text).hasMatch() ? overflow() : typeMismatch();
        }
        if (v < low || v > high)
            return overflow();
        *out = v;
        return {};
    }
    }
}

DbError StoredValue::money(const QVariant &value, Currency *out)
{
    qint64 raw = 0;
    DbError e = whole(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), &raw);
    *out = Currency::fromRaw(raw);
    return e;
}

DbError StoredValue::count(const QVariant &value, qint64 *out)
{
    return whole(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), out);
}

DbError StoredValue::whole(const StoredRow &row, int column, qint64 low, qint64 high, qint64 *out)
{
    qint64 v = 0;
    if (!row.integer(column, &v))
        return whole(row.value(column), low, high, out);
    *out = 0;
    if (v < low || v > high)
        return overflow();
    *out = v;
    return {};
}

DbError StoredValue::money(const StoredRow &row, int column, Currency *out)
{
    qint64 raw = 0;
    DbError e = whole(row, column, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), &raw);
    *out = Currency::fromRaw(raw);
    return e;
}

DbError StoredValue::count(const StoredRow &row, int column, qint64 *out)
{
    return whole(row, column, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), out);
}

DbError StoredValue::fromNumberError(const NumberError &e)
{
    return QString::fromUtf8(e.what()) == QLatin1String(NumberError::overflow().what()) ? overflow() : typeMismatch();
}
