#pragma once

#include "core/data/database.h"

#include <functional>

/// A write transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) {}
    /// A transaction left uncommitted is rolled back; what made it end early is
    /// the failure its owner reports, not the rollback's.
    ~Transaction() { static_cast<void>(rollback()); }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    DbError begin();
    DbError commit();
    /// Rolls back if begun and not committed; the engine's failure if it fails.
    DbError rollback();

    /// Runs `body` between BEGIN IMMEDIATE and COMMIT. A busy failure anywhere
    /// rolls the whole transaction back and starts it again from the top, up to
    /// `attempts` times in all; any other failure rolls back and is returned.
    static DbError run(Database &db, const std::function<DbError()> &body, int attempts = 1);

private:
    Database &m_db;
    bool m_active = false;
};
