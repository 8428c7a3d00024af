/*
 * Lends out the prepared SQLite statements of one connection and takes them back for the next run.
 * A request looks its text up, reuses an idle entry or prepares a new statement, and hands it over
 * in a Lease; the end of the lease leads to giveBack. The lease carries whether its statement is
 * an entry of m_kept, and that flag decides between a reset for reuse and finalizing.
 */
#include "core/data/statementcache.h"

#include <sqlite3.h>

StatementCache::Lease &StatementCache::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back before the other one is taken over. Emptying `other`
        // keeps its destructor from giving the same statement back a second time.
        end();
        m_cache = std::exchange(other.m_cache, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_kept = std::exchange(other.m_kept, false);
    }
    return *this;
}

void StatementCache::Lease::end()
{
    if (m_cache && m_stmt)
        m_cache->giveBack(m_stmt, m_kept);
    m_cache = nullptr;
    m_stmt = nullptr;
    m_kept = false;
}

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
        it->lastUse = ++m_uses;
        return Lease(this, it->stmt, true);
    }
    // A text that is in the map but in use is not kept twice. Room is made before preparing, so a
    // text that then fails to parse may still have cost the oldest idle entry its place.
    const bool keep = it == m_kept.end() && (m_kept.size() < MaxKept || makeRoom());
    sqlite3_stmt *stmt = prepare(sql, keep, error);
    if (!stmt)
        return {};
    if (keep)
        m_kept.insert(sql, Entry{stmt, true, ++m_uses});
    return Lease(this, stmt, keep);
}

sqlite3_stmt *StatementCache::prepare(const QString &sql, bool keep, DbError *error)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()),
                                      keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        *error = failure(rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Empty text or a lone comment parses without an error but yields no statement.
    if (!stmt) {
        *error = DbError::make(DbError::General, QStringLiteral("No statement to run."));
        return nullptr;
    }
    // One statement per call: text after it would silently not run.
    for (; tail && *tail; ++tail) {
        // Only blanks and semicolons may follow: "SELECT 1; ;" passes, but a comment after the
        // semicolon is refused like a second statement.
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';') {
            sqlite3_finalize(stmt);
            *error = DbError::make(DbError::General, QStringLiteral("Unable to execute multiple statements at a time"));
            return nullptr;
        }
    }
    return stmt;
}

bool StatementCache::makeRoom()
{
    auto oldest = m_kept.end();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (!it->inUse && (oldest == m_kept.end() || it->lastUse < oldest->lastUse))
            oldest = it;
    }
    if (oldest == m_kept.end())
        return false;
    sqlite3_finalize(oldest->stmt);
    m_kept.erase(oldest);
    return true;
}

void StatementCache::giveBack(sqlite3_stmt *stmt, bool kept)
{
    if (!kept) {
        sqlite3_finalize(stmt);
        return;
    }
    // Neither can fail in a way that matters here: reset reports the statement's
    // last step, which its borrower has seen already.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (Entry &e : m_kept) {
        if (e.stmt == stmt) {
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
    // An extended code holds its primary code in the low byte: 2067 & 0xFF is 19, a constraint
    // failure.
    const int extended = m_handle ? sqlite3_extended_errcode(m_handle) : code;
    // The connection's last error is this statement's when its primary code agrees.
    const int used = (extended & 0xFF) == (code & 0xFF) ? extended : code;
    QString text = m_handle && used == extended ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                                : QString::fromUtf8(sqlite3_errstr(code));
    return DbError::fromEngine(used, text);
}
