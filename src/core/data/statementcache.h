#pragma once

#include "core/data/dberror.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

/// The prepared statements of one connection, kept by their text: a statement run
/// again and again (a line per item, a row per quote, every search) is parsed once.
/// A statement in use is lent to nobody else; a second user of the same text gets a
/// statement of its own, finalized when it is given back.
class StatementCache {
public:
    struct Lease {
        sqlite3_stmt *stmt = nullptr;
        bool kept = false;  ///< belongs to the cache, reset when given back
    };

    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    void attach(sqlite3 *handle) { m_handle = handle; }
    sqlite3 *handle() const { return m_handle; }

    /// A statement ready to bind and run, or a failure.
    Lease take(const QString &sql, DbError *error);
    /// Resets a statement (its read lock goes with the reset) and gives it back.
    void giveBack(const Lease &lease);
    /// Finalizes every statement; the connection can then close.
    void clear();

    /// The engine's failure `code` on this connection, with its own message.
    DbError failure(int code) const;

private:
    struct Entry {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    static constexpr int MaxKept = 200;

    sqlite3 *m_handle = nullptr;
    QHash<QString, Entry> m_kept;
};
