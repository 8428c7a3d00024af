#pragma once

#include "core/data/rowcursor.h"

#include <QByteArray>
#include <QVector>

struct pg_result;

/// A select on the server: its whole result, read row by row. The server sends
/// text; whole numbers (a sum included) read as qint64, other numbers as double,
/// booleans as 0 or 1 and bytea as QByteArray, the way the file engine gives them.
class ServerRows : public RowCursor {
public:
    /// Takes the result over; it is cleared when the rows go.
    explicit ServerRows(pg_result *result);
    ~ServerRows() override;

    bool next(DbError *error) override;
    QVariant value(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    bool isNull(int column) const override;
    bool isText(int column) const override;
    bool integer(int column, qint64 *out) const override;
    int columnCount() const override { return m_columns; }
    QString columnName(int column) const override;

private:
    enum class Kind { Whole, Real, Numeric, Boolean, Bytes, Text };
    QByteArrayView raw(int column) const;
    /// A numeric holds a whole number when it has no fraction (a sum of whole numbers).
    bool numericWhole(int column, qint64 *out) const;

    pg_result *m_result;
    int m_rows = 0;
    int m_columns = 0;
    int m_at = -1;
    QVector<Kind> m_kinds;
};
