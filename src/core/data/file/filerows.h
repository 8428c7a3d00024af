#pragma once

#include "core/data/rowcursor.h"
#include "core/data/statementcache.h"

struct sqlite3_stmt;

/// A select on a data file: the cached statement, stepped row by row. Its read
/// lock goes when it reaches its end or is destroyed.
class FileRows : public RowCursor {
public:
    FileRows(const StatementCache *cache, StatementCache::Lease lease)
        : m_cache(cache), m_lease(std::move(lease)), m_stmt(m_lease.statement())
    {
    }

    bool next(DbError *error) override;
    QVariant value(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    bool isNull(int column) const override;
    bool isText(int column) const override;
    bool integer(int column, qint64 *out) const override;
    int columnCount() const override;
    QString columnName(int column) const override;

private:
    const StatementCache *m_cache;  ///< for the engine's words on a failure
    StatementCache::Lease m_lease;
    sqlite3_stmt *m_stmt;
};
