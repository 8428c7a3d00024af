#include "core/data/selectedrows.h"

#include <sqlite3.h>

void SelectedRows::start(const StatementCache *cache, StatementCache::Lease lease)
{
    finish();
    m_cache = cache;
    m_lease = std::move(lease);
    m_stmt = m_lease.statement();
    m_error = {};
    m_done = false;
}

bool SelectedRows::next()
{
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        m_error = m_cache->failure(rc);
    // At the end the engine's read lock can go now, not when the caller finishes.
    sqlite3_reset(m_stmt);
    return false;
}

void SelectedRows::finish()
{
    m_lease.end();
    m_cache = nullptr;
    m_stmt = nullptr;
    m_done = true;
}
