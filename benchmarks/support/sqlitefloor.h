#pragma once

#include <QString>
#include <QVariantList>
#include <sqlite3.h>
#include <string>
#include <vector>

/// The floor of a read: the same statement on a connection of its own through SQLite's
/// own interface, prepared once, with the program's page cache, every cell of every row
/// copied out as UTF-8 text.
class SqliteFloor {
public:
    explicit SqliteFloor(const QString &path);
    ~SqliteFloor();
    SqliteFloor(const SqliteFloor &) = delete;
    SqliteFloor &operator=(const SqliteFloor &) = delete;

    bool ok() const { return m_db != nullptr; }
    /// Runs `sql` with `values` bound; the rows land in rows(). -1 on a failure.
    int run(const QString &sql, const QVariantList &values = {});
    const std::vector<std::vector<std::string>> &rows() const { return m_rows; }

private:
    sqlite3_stmt *statement(const QString &sql);

    sqlite3 *m_db = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt *>> m_statements;
    std::vector<std::vector<std::string>> m_rows;
};
