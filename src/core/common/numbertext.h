#pragma once

#include <QString>
#include <QtGlobal>

/// Whole numbers as decimal text, built in place: lists and reports show one or
/// more in every row, and the locale-aware conversions cost more than the read.
class NumberText {
public:
    /// The same text as QString::number(value).
    static QString of(qint64 value);
    /// Writes the digits of `value` ending just before `end`; returns where they begin.
    static char16_t *writeBackwards(char16_t *end, quint64 value);
    /// The text of the buffer [begin, end).
    static QString fromBuffer(const char16_t *begin, const char16_t *end)
    {
        return QString(reinterpret_cast<const QChar *>(begin), end - begin);
    }
};
