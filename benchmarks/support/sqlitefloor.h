#pragma once

#include <QString>
#include <QVariantList>
#include <sqlite3.h>
#include <string>
#include <vector>

/// The floor of a read: the leanest correct read of the same rows, on a connection of
/// its own through SQLite's own interface with the program's connection settings.
/// Statements are prepared once; each row's cells are read in place, by their stored
/// type (no copy per cell), into a sum the compiler cannot drop.
class SqliteFloor {
public:
    explicit SqliteFloor(const QString &path);
    ~SqliteFloor();
    SqliteFloor(const SqliteFloor &) = delete;
    SqliteFloor &operator=(const SqliteFloor &) = delete;

    bool ok() const { return m_db != nullptr; }
    /// Runs `sql` with `values` bound and reads every cell of every row; the rows read,
    /// -1 on a failure.
    int run(const QString &sql, const QVariantList &values = {});
    /// The first cell of the last run's first row as a number (0 when there was none).
    qint64 firstNumber() const { return m_first; }
    /// One read transaction around several statements, as the program could hold one.
    bool begin();
    bool commit();
    qint64 sum() const { return m_sum; }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3_stmt *statement(const QString &sql);

    sqlite3 *m_db = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt *>> m_statements;
    qint64 m_first = 0;
    qint64 m_sum = 0;
};
