#pragma once

#include "core/data/dberror.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

/// An engine's running select, read by StoredRow and SelectedRows: each engine
/// brings its own (a stepped statement of the file, a result of the server).
class RowCursor {
public:
    RowCursor() = default;
    virtual ~RowCursor() = default;
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    /// Moves to the next record; false at the end, or on a failure put in `error`.
    virtual bool next(DbError *error) = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QByteArrayView utf8(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual bool isText(int column) const = 0;
    virtual bool integer(int column, qint64 *out) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
};
