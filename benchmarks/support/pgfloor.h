#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

struct pg_conn;
struct pg_result;

/// The floor on a server: the same statements straight through the server's own
/// client library, on a connection of its own to the business a profile names. Each
/// text is prepared once; values go as text; each row's cells are read in place
/// (PQgetvalue, no copy per cell) into a sum the compiler cannot drop.
class PgFloor {
public:
    explicit PgFloor(const QString &profilePath);
    ~PgFloor();
    PgFloor(const PgFloor &) = delete;
    PgFloor &operator=(const PgFloor &) = delete;

    bool ok() const { return m_conn != nullptr && !m_failed; }
    /// Runs `sql` (with `?` placeholders) with `values` bound and reads every cell of
    /// every row; the rows read, -1 on a failure (printed once).
    int run(const QString &sql, const QVariantList &values = {});
    /// The first cell of the last run's first row as a number (0 when there was none).
    qint64 firstNumber() const { return m_first; }
    /// The last run's result, kept until the next run, for a caller that reads cells.
    pg_result *result() const { return m_result; }
    /// Runs a command that takes no values and is not kept prepared (VACUUM and the like).
    bool command(const char *sql);
    bool begin() { return run(QStringLiteral("BEGIN")) == 0; }
    /// A read of one moment across several statements, as the program reads one.
    bool beginRead() { return run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")) == 0; }
    bool commit() { return run(QStringLiteral("COMMIT")) == 0; }
    qint64 sum() const { return m_sum; }

private:
    /// The prepared statement's name for `sql`, prepared now when it is new.
    const QByteArray *statement(const QString &sql);
    void fail(const char *what);

    pg_conn *m_conn = nullptr;
    pg_result *m_result = nullptr;
    QHash<QString, QByteArray> m_statements;
    qint64 m_first = 0;
    qint64 m_sum = 0;
    bool m_failed = false;
};
