/*
 * Reads rows through a raw read-only SQLite connection as a baseline for timings. run() takes a
 * prepared statement from statement(), binds the values, steps through the rows and folds the
 * cells into m_sum, which keeps growing across runs. begin() and commit() go through run() as
 * well, so they also set the first number back to 0.
 */
#include "support/sqlitefloor.h"

#include "core/data/database.h"
#include "core/data/file/filedatabase.h"

SqliteFloor::SqliteFloor(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must still be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // The program's own connection settings, so only the reading differs.
    for (const QString &setting : FileDatabase::connectionSettings())
        sqlite3_exec(m_db, setting.toUtf8().constData(), nullptr, nullptr, nullptr);
}

SqliteFloor::~SqliteFloor()
{
    for (auto &s : m_statements)
        sqlite3_finalize(s.second);
    sqlite3_close(m_db);
}

sqlite3_stmt *SqliteFloor::statement(const QString &sql)
{
    for (auto &s : m_statements) {
        if (s.first == sql)
            return s.second;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.emplace_back(sql, stmt);
    return stmt;
}

bool SqliteFloor::begin()
{
    // BEGIN yields no rows, so success is exactly 0 and failure is -1.
    return run(QStringLiteral("BEGIN")) == 0;
}

bool SqliteFloor::commit()
{
    return run(QStringLiteral("COMMIT")) == 0;
}

int SqliteFloor::run(const QString &sql, const QVariantList &values)
{
    m_first = 0;
    sqlite3_stmt *stmt = m_db ? statement(sql) : nullptr;
    if (!stmt)
        return -1;
    // Resetting keeps earlier bindings, so pass a value for each placeholder on each run.
    sqlite3_reset(stmt);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
    const int columns = sqlite3_column_count(stmt);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows++ == 0 && columns > 0)
            m_first = sqlite3_column_int64(stmt, 0);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: m_sum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: m_sum += qint64(sqlite3_column_double(stmt, c)); break;
            case SQLITE_NULL: break;
            default: {
                const unsigned char *t = sqlite3_column_text(stmt, c);
                // The byte count is asked after the text, so it counts the UTF-8 form: "AB" adds 2
                // + 65 = 67.
                const int n = sqlite3_column_bytes(stmt, c);
                m_sum += n + (n > 0 ? t[0] : 0);
            }
            }
        }
    }
    sqlite3_reset(stmt);
    // Rows already read do not count when stepping ends in an error.
    return rc == SQLITE_DONE ? rows : -1;
}
