/*
 * Gathers row values in one flat list and sends them as multi-row inserts; the caller must end
 * with flush(), since nothing else writes a partial batch.
 */
#include "core/data/insertbatch.h"

#include "core/data/database.h"

InsertBatch::InsertBatch(Database &db, const QString &head, const QString &row, int valuesPerRow)
    : m_db(db), m_head(head), m_row(row), m_valuesPerRow(valuesPerRow), m_full(statement(RowsPerStatement))
{
    m_values.reserve(RowsPerStatement * valuesPerRow);
}

QString InsertBatch::statement(int rows) const
{
    QString sql = m_head + QStringLiteral(" VALUES ");
    for (int i = 0; i < rows; ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + m_row;
    return sql;
}

DbError InsertBatch::add(const QVariantList &values)
{
    m_values += values;
    // The list counts values, not rows: with 3 per row it is sent at 150.
    if (m_values.size() < RowsPerStatement * m_valuesPerRow)
        return {};
    const DbError e = m_db.execute(m_full, m_values);
    m_values.clear();
    return e;
}

DbError InsertBatch::flush()
{
    if (m_values.isEmpty())
        return {};
    // Here 21 values at 3 per row make a 7-row statement.
    const DbError e = m_db.execute(statement(int(m_values.size() / m_valuesPerRow)), m_values);
    m_values.clear();
    return e;
}
