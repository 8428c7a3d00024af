#include "core/data/storedrow.h"

#include "core/common/numbertext.h"

#include <sqlite3.h>

QVariant StoredRow::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString());
    }
    }
}

QString StoredRow::text(int column) const
{
    // As value(column).toString() would give it, without the QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return NumberText::of(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column)).toString();
    case SQLITE_NULL:
        return QString();
    default: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    }
}

QByteArrayView StoredRow::utf8(int column) const
{
    const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

bool StoredRow::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool StoredRow::isText(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

bool StoredRow::integer(int column, qint64 *out) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_INTEGER)
        return false;
    *out = sqlite3_column_int64(m_stmt, column);
    return true;
}

int StoredRow::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString StoredRow::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int StoredRow::indexOf(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (name.compare(columnName(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
