#pragma once

#include "core/data/database.h"

/// The reads of one action (a quote and its lines, a report's statements) in one
/// read transaction: they see one state of the data source, and the engine takes
/// its read lock once instead of once per statement. Does nothing inside a write
/// transaction. A failure to start it leaves the reads to run one by one, as
/// they would without it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database &db) : m_db(db), m_began(!db.inTransaction() && !db.inRead() && !db.beginRead()) {}
    ~ReadTransaction()
    {
        if (m_began)
            m_db.endRead();
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Database &m_db;
    bool m_began;
};
