#include "core/data/statementcache.h"

#include <sqlite3.h>

StatementCache::Lease StatementCache::take(const QString &sql, DbError *error)
{
    *error = {};
    if (!m_handle) {
        *error = DbError::make(DbError::General, QStringLiteral("The data file is not open."));
        return {};
    }
    auto it = m_kept.find(sql);
    if (it != m_kept.end() && !it->inUse) {
        it->inUse = true;
        return {it->stmt, true};
    }
    const QByteArray text = sql.toUtf8();
    const bool keep = it == m_kept.end() && m_kept.size() < MaxKept;
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()),
                                      keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        *error = failure(rc);
        sqlite3_finalize(stmt);
        return {};
    }
    if (!stmt) {
        *error = DbError::make(DbError::General, QStringLiteral("No statement to run."));
        return {};
    }
    // One statement per call: text after it would silently not run.
    for (; tail && *tail; ++tail) {
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';') {
            sqlite3_finalize(stmt);
            *error = DbError::make(DbError::General, QStringLiteral("Unable to execute multiple statements at a time"));
            return {};
        }
    }
    if (keep)
        m_kept.insert(sql, Entry{stmt, true});
    return {stmt, keep};
}

void StatementCache::giveBack(const Lease &lease)
{
    if (!lease.stmt)
        return;
    if (!lease.kept) {
        sqlite3_finalize(lease.stmt);
        return;
    }
    sqlite3_reset(lease.stmt);
    sqlite3_clear_bindings(lease.stmt);
    for (Entry &e : m_kept) {
        if (e.stmt == lease.stmt) {
            e.inUse = false;
            return;
        }
    }
}

void StatementCache::clear()
{
    for (const Entry &e : std::as_const(m_kept))
        sqlite3_finalize(e.stmt);
    m_kept.clear();
}

DbError StatementCache::failure(int code) const
{
    const int extended = m_handle ? sqlite3_extended_errcode(m_handle) : code;
    // The connection's last error is this statement's when its primary code agrees.
    const int used = (extended & 0xFF) == (code & 0xFF) ? extended : code;
    QString text = m_handle && used == extended ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                                : QString::fromUtf8(sqlite3_errstr(code));
    return DbError::fromEngine(used, text);
}
