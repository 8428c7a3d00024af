#include "core/data/statementcache.h"

#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

/// A cache on a connection of its own to a database in memory.
class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_handle), SQLITE_OK);
        m_cache.attach(m_handle);
    }
    void TearDown() override
    {
        m_cache.clear();
        sqlite3_close(m_handle);
    }

    /// The texts of the statements prepared on the connection now, as the engine holds them.
    QSet<QString> prepared() const
    {
        QSet<QString> out;
        for (sqlite3_stmt *s = sqlite3_next_stmt(m_handle, nullptr); s; s = sqlite3_next_stmt(m_handle, s))
            out << QString::fromUtf8(sqlite3_sql(s));
        return out;
    }
    /// Runs `sql` once through the cache.
    void use(const QString &sql)
    {
        DbError e;
        const StatementCache::Lease lease = m_cache.take(sql, &e);
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(sqlite3_step(lease.statement()), SQLITE_ROW);
    }
    static QString text(int n) { return QStringLiteral("SELECT %1").arg(n); }

    StatementCache m_cache;

private:
    sqlite3 *m_handle = nullptr;
};

TEST_F(StatementCacheTest, ALeaseGivesItsStatementBackResetHoweverItEnds)
{
    const QString sql = QStringLiteral("SELECT ? UNION ALL SELECT 2");
    DbError e;
    sqlite3_stmt *first = nullptr;
    {
        StatementCache::Lease lease = m_cache.take(sql, &e);
        ASSERT_FALSE(e);
        first = lease.statement();
        ASSERT_EQ(sqlite3_bind_int(first, 1, 7), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);  // left mid-way
    }
    EXPECT_FALSE(sqlite3_stmt_busy(first));
    // Moved on, a lease is given back once, by its last holder.
    StatementCache::Lease moved;
    {
        StatementCache::Lease lease = m_cache.take(sql, &e);
        EXPECT_EQ(lease.statement(), first);
        ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_type(first, 0), SQLITE_NULL);  // its binding was cleared
        moved = std::move(lease);
    }
    EXPECT_TRUE(sqlite3_stmt_busy(first));
    StatementCache::Lease second = m_cache.take(sql, &e);
    EXPECT_NE(second.statement(), first);  // still lent: a statement of its own
    second.end();
    moved.end();
    EXPECT_FALSE(sqlite3_stmt_busy(first));
    EXPECT_EQ(m_cache.take(sql, &e).statement(), first);
    EXPECT_EQ(prepared(), QSet<QString>{sql});
}

TEST_F(StatementCacheTest, BeyondItsLimitTheTextUsedLongestAgoMakesRoom)
{
    const int extra = 50;
    for (int n = 0; n < StatementCache::MaxKept + extra; ++n) {
        use(text(n));
        use(text(0));  // used all along: never the oldest
    }
    EXPECT_EQ(m_cache.size(), StatementCache::MaxKept);
    QSet<QString> expected{text(0)};
    for (int n = extra + 1; n < StatementCache::MaxKept + extra; ++n)
        expected << text(n);
    EXPECT_EQ(prepared(), expected);
    // A text dropped comes back in place of the oldest left.
    use(text(1));
    expected.remove(text(extra + 1));
    expected << text(1);
    EXPECT_EQ(prepared(), expected);
}

TEST_F(StatementCacheTest, AStatementLentOutIsNeverTheOneThatMakesRoom)
{
    DbError e;
    StatementCache::Lease held = m_cache.take(QStringLiteral("SELECT 'held' UNION ALL SELECT 'more'"), &e);
    ASSERT_FALSE(e);
    ASSERT_EQ(sqlite3_step(held.statement()), SQLITE_ROW);
    for (int n = 0; n < 2 * StatementCache::MaxKept; ++n)
        use(text(n));
    EXPECT_EQ(sqlite3_step(held.statement()), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(held.statement(), 0))),
              QStringLiteral("more"));
    EXPECT_EQ(m_cache.size(), StatementCache::MaxKept);
    EXPECT_TRUE(prepared().contains(QStringLiteral("SELECT 'held' UNION ALL SELECT 'more'")));
}

} // namespace
