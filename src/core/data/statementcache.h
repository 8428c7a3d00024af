#pragma once

#include "core/data/dberror.h"

#include <QHash>
#include <QString>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

/// The prepared statements of one connection, kept by their text: a statement run
/// again and again (a line per item, a row per quote, every search) is parsed once.
/// At most MaxKept texts are kept; a new text beyond them takes the place of the
/// one used longest ago. A statement in use is lent to nobody else; a second user
/// of the same text gets a statement of its own, finalized when it is given back.
class StatementCache {
public:
    /// A statement lent by the cache. It goes back (reset, its bindings cleared,
    /// its read lock gone) when the lease ends, however the borrower leaves.
    class Lease {
    public:
        Lease() = default;
        ~Lease() { end(); }
        Lease(Lease &&other) noexcept { *this = std::move(other); }
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        sqlite3_stmt *statement() const { return m_stmt; }
        explicit operator bool() const { return m_stmt != nullptr; }
        /// Gives the statement back now.
        void end();

    private:
        friend class StatementCache;
        Lease(StatementCache *cache, sqlite3_stmt *stmt, bool kept) : m_cache(cache), m_stmt(stmt), m_kept(kept) {}

        StatementCache *m_cache = nullptr;
        sqlite3_stmt *m_stmt = nullptr;
        bool m_kept = false;  ///< belongs to the cache, reset when given back
    };

    /// How many texts are kept prepared.
    static constexpr int MaxKept = 200;

    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    void attach(sqlite3 *handle) { m_handle = handle; }
    sqlite3 *handle() const { return m_handle; }

    /// A statement ready to bind and run, or a failure (and an empty lease).
    Lease take(const QString &sql, DbError *error);
    /// Finalizes every statement; the connection can then close. No lease may be
    /// outstanding.
    void clear();
    /// How many texts are kept prepared now.
    int size() const { return int(m_kept.size()); }

    /// The engine's failure `code` on this connection, with its own message.
    DbError failure(int code) const;

private:
    struct Entry {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
        quint64 lastUse = 0;
    };

    sqlite3_stmt *prepare(const QString &sql, bool keep, DbError *error);
    /// Makes room for one more text: the one used longest ago and not in use goes.
    /// False when every kept statement is in use.
    bool makeRoom();
    void giveBack(sqlite3_stmt *stmt, bool kept);

    sqlite3 *m_handle = nullptr;
    QHash<QString, Entry> m_kept;
    quint64 m_uses = 0;
};
