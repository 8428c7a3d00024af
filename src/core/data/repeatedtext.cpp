/*
 * Decodes a text column by comparing its stored bytes with those kept; past 32 distinct values,
 * new ones are decoded without being kept.
 */
#include "core/data/repeatedtext.h"

QString RepeatedText::text(const StoredRow &row, int column)
{
    if (!row.isText(column))
        return row.text(column);
    const QByteArrayView stored = row.utf8(column);
    for (const Seen &s : std::as_const(m_seen)) {
        if (s.stored == stored)
            return s.text;
    }
    QString made = QString::fromUtf8(stored);
    if (m_seen.size() < MaxKept)
        m_seen.append(Seen{stored.toByteArray(), made});
    return made;
}
