/*
 * Steps through one cursor at a time: once next() has met the end or a failure it stays false
 * until another start().
 */
#include "core/data/selectedrows.h"

void SelectedRows::start(std::unique_ptr<RowCursor> cursor)
{
    finish();
    m_cursor = std::move(cursor);
    m_row = m_cursor.get();
    m_error = {};
    m_done = false;
}

bool SelectedRows::next()
{
    if (!m_cursor || m_done)
        return false;
    if (m_cursor->next(&m_error))
        return true;
    m_done = true;
    return false;
}

void SelectedRows::finish()
{
    m_cursor.reset();
    m_row = nullptr;
    m_done = true;
}
