#pragma once

#include "core/data/rowcursor.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

/// One record of a read (Database::select, Database::readRows): its values as the
/// data source holds them, by position, read straight from the engine. Null reads
/// as a null QVariant; whole numbers as qint64, other numbers as double, text as
/// QString and blobs as QByteArray.
class StoredRow {
public:
    QVariant value(int column) const { return m_row->value(column); }
    /// The value as value(column).toString() gives it ("" for Null), without the QVariant.
    QString text(int column) const { return m_row->text(column); }
    /// The value as UTF-8 text, valid until the next row.
    QByteArrayView utf8(int column) const { return m_row->utf8(column); }
    bool isNull(int column) const { return m_row->isNull(column); }
    /// True when the source holds text there (not a number, Null or blob).
    bool isText(int column) const { return m_row->isText(column); }
    /// True, with the value, when the source holds a whole number there.
    bool integer(int column, qint64 *out) const { return m_row->integer(column, out); }
    int columnCount() const { return m_row ? m_row->columnCount() : 0; }
    QString columnName(int column) const { return m_row->columnName(column); }
    /// The position of the column named `name` (letter case aside), or -1.
    int indexOf(const QString &name) const;

protected:
    const RowCursor *m_row = nullptr;
};
