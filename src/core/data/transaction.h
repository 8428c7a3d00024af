#pragma once

#include "core/data/database.h"

#include <functional>

/// A write transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) {}
    ~Transaction() { rollback(); }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    DbError begin();
    DbError commit();
    void rollback();

    /// Runs `body` between BEGIN IMMEDIATE and COMMIT. A busy failure anywhere
    /// rolls the whole transaction back and starts it again from the top, up to
    /// `attempts` times in all; any other failure rolls back and is returned.
    static DbError run(Database &db, const std::function<DbError()> &body, int attempts = 1);

private:
    Database &m_db;
    bool m_active = false;
};
