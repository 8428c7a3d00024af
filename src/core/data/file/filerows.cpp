/*
 * Reads the result of a prepared SQLite statement row by row. next() steps the statement, and the
 * column readers then take their values from the row it stands on, so they may be used only after
 * next() has returned true.
 */
#include "core/data/file/filerows.h"

#include "core/common/numbertext.h"

#include <sqlite3.h>

bool FileRows::next(DbError *error)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // False means the end or a failure, and *error is written only for a failure; it must be clear
    // before the call for the two to be told apart.
    if (rc != SQLITE_DONE)
        *error = m_cache->failure(rc);
    // At the end the engine's read lock can go now, not when the caller finishes.
    sqlite3_reset(m_stmt);
    return false;
}

QVariant FileRows::value(int column) const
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
        // A null QVariant that still has the type QString, so toString() gives a null string.
        return QVariant(QMetaType::fromType<QString>());
    default: {
        // The text is fetched before its size, since fetching may convert the value and change the
        // byte count.
        const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString());
    }
    }
}

QString FileRows::text(int column) const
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

// The view points into the engine's memory and ends with the next step, reset or conversion of the
// column; copy what must last longer. A number is converted to text here, so ask for the column's
// type first.
QByteArrayView FileRows::utf8(int column) const
{
    const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

bool FileRows::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool FileRows::isText(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

bool FileRows::integer(int column, qint64 *out) const
{
    // Nothing is converted: a text '12' gives false and leaves *out untouched.
    if (sqlite3_column_type(m_stmt, column) != SQLITE_INTEGER)
        return false;
    *out = sqlite3_column_int64(m_stmt, column);
    return true;
}

int FileRows::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString FileRows::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}
