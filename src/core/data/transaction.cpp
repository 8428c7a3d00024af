/*
 * Ties begin, commit and rollback of a Database to m_active, which a successful begin sets and a
 * successful commit or any rollback clears.
 */
#include "core/data/transaction.h"

DbError Transaction::begin()
{
    DbError e = m_db.begin();
    m_active = !e;
    return e;
}

DbError Transaction::commit()
{
    DbError e = m_db.commit();
    if (!e)
        m_active = false;
    return e;
}

DbError Transaction::rollback()
{
    if (!m_active)
        return {};
    // Cleared before the engine is asked, so the destructor does not repeat a rollback that
    // failed.
    m_active = false;
    return m_db.rollback();
}

DbError Transaction::run(Database &db, const std::function<DbError()> &body, int attempts)
{
    DbError last;
    for (int i = 0; i < qMax(1, attempts); ++i) {
        Transaction t(db);
        last = t.begin();
        if (!last)
            last = body();
        if (!last)
            last = t.commit();
        if (!last)
            return {};
        // The body's failure is the one to report (or the reason to try again).
        static_cast<void>(t.rollback());
        if (!last.isBusy())
            return last;
    }
    return last;
}
