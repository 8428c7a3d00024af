#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

/// One record of a read (Database::select, Database::readRows): its values as the
/// file holds them, by position, read straight from the engine. Null reads as a
/// null QVariant; whole numbers as qint64, REALs as double, text as QString and
/// blobs as QByteArray, whatever the column was declared.
class StoredRow {
public:
    QVariant value(int column) const;
    /// The value as value(column).toString() gives it ("" for Null), without the QVariant.
    QString text(int column) const;
    /// The value as the engine's UTF-8 text, valid until the next row.
    QByteArrayView utf8(int column) const;
    bool isNull(int column) const;
    /// True when the file holds text there (not a number, Null or blob).
    bool isText(int column) const;
    /// True, with the value, when the file holds a whole number there.
    bool integer(int column, qint64 *out) const;
    int columnCount() const;
    QString columnName(int column) const;
    /// The position of the column named `name` (letter case aside), or -1.
    int indexOf(const QString &name) const;

protected:
    sqlite3_stmt *m_stmt = nullptr;
};
