/*
 * Runs statements straight through libpq over one connection, as a baseline for timing. The
 * constructor turns a profile into that connection; run() then looks up or prepares the statement
 * by its text, binds the values, executes it and reads the cells. The current result belongs to
 * the object and is freed by the next run or the destructor. fail() prints only the first failure
 * it is given, after which ok() stays false.
 */
#include "support/pgfloor.h"

#include "core/data/server/serverprofile.h"
#include "core/data/server/serverstatements.h"

#include <QVarLengthArray>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

PgFloor::PgFloor(const QString &profilePath)
{
    ServerProfile profile;
    if (const DbError e = ServerProfile::read(profilePath, &profile)) {
        std::fprintf(stderr, "pgfloor: %s\n", qPrintable(e.description));
        return;
    }
    QList<QPair<QByteArray, QByteArray>> params = profile.connectionParameters();
    params.append({QByteArray("client_encoding"), QByteArray("UTF8")});
    // These hold pointers into `params`, which must stay unchanged until the connect call; libpq
    // finds the end of the arrays by the null entries.
    std::vector<const char *> keys, values;
    for (const auto &p : params) {
        keys.push_back(p.first.constData());
        values.push_back(p.second.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        fail("connect");
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

PgFloor::~PgFloor()
{
    PQclear(m_result);
    PQfinish(m_conn);
}

void PgFloor::fail(const char *what)
{
    if (!m_failed)
        std::fprintf(stderr, "pgfloor %s: %s\n", what, PQerrorMessage(m_conn));
    m_failed = true;
}

const QByteArray *PgFloor::statement(const QString &sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd())
        return &*it;
    // Entries are never removed, so the count gives a fresh name: floor1, floor2 and so on.
    const QByteArray name = "floor" + QByteArray::number(m_statements.size() + 1);
    pg_result *made = PQprepare(m_conn, name.constData(), ServerStatements::numbered(sql).constData(), 0, nullptr);
    const bool prepared = PQresultStatus(made) == PGRES_COMMAND_OK;
    PQclear(made);
    if (!prepared) {
        fail("prepare");
        return nullptr;
    }
    return &*m_statements.insert(sql, name);
}

bool PgFloor::command(const char *sql)
{
    pg_result *done = m_conn ? PQexec(m_conn, sql) : nullptr;
    const bool ok = done && PQresultStatus(done) == PGRES_COMMAND_OK;
    PQclear(done);
    if (!ok)
        fail("command");
    return ok;
}

int PgFloor::run(const QString &sql, const QVariantList &values)
{
    m_first = 0;
    PQclear(m_result);
    m_result = nullptr;
    const QByteArray *name = m_conn ? statement(sql) : nullptr;
    if (!name)
        return -1;
    const int n = int(values.size());
    // `texts` owns the bytes that `data` points to until the call returns; a null pointer is sent
    // as SQL NULL.
    QVarLengthArray<QByteArray, 32> texts(n);
    QVarLengthArray<const char *, 32> data(n);
    for (int i = 0; i < n; ++i) {
        texts[i] = values.at(i).toString().toUtf8();
        data[i] = values.at(i).isNull() ? nullptr : texts[i].constData();
    }
    m_result = PQexecPrepared(m_conn, name->constData(), n, data.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        fail("run");
        return -1;
    }
    // 0 for a command without rows, which is what begin() and commit() test for.
    const int rows = PQntuples(m_result);
    const int columns = PQnfields(m_result);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const char *v = PQgetvalue(m_result, r, c);
            // An empty or NULL cell still yields a terminated string, so v[0] is readable; a cell
            // of 42 adds 2 + 52 = 54.
            m_sum += PQgetlength(m_result, r, c) + v[0];
        }
    }
    if (rows > 0 && columns > 0)
        m_first = QByteArray(PQgetvalue(m_result, 0, 0)).toLongLong();
    return rows;
}
