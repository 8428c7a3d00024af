#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QVariantList>

class Database;

/// Rows for one table written many to a statement ("INSERT ... VALUES (...), (...)"),
/// so a bulk write pays the statement's round trip once per batch, not once per row.
/// Used inside a transaction; flush() writes what is left.
class InsertBatch {
public:
    static constexpr int RowsPerStatement = 50;

    /// `head` is "INSERT INTO t (a, b, c)", `row` the values of one row, "(?, ?, 0)",
    /// with `valuesPerRow` marks.
    InsertBatch(Database &db, const QString &head, const QString &row, int valuesPerRow);

    /// Takes one row's values; writes a full batch.
    DbError add(const QVariantList &values);
    /// Writes the rows taken and not yet written.
    DbError flush();

private:
    QString statement(int rows) const;

    Database &m_db;
    QString m_head;
    QString m_row;
    int m_valuesPerRow;
    QString m_full;  ///< the statement of a full batch, made once
    QVariantList m_values;
};
