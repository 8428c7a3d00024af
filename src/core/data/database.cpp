/*
 * Holds what file and server sources have in common: choosing the engine from the path, reading
 * rows, quoting text for SQL and tracking read transactions. Reads go through select(), which has
 * the engine start a cursor and hands it to a SelectedRows; scalar() builds on row(), and row()
 * and readRows() on select(). The read transaction calls share `m_depth` and `m_reading`.
 */
#include "core/data/database.h"

#include "core/data/file/filedatabase.h"
#include "core/data/rowcursor.h"
#include "core/data/server/serverdatabase.h"
#include "core/data/server/serverprofile.h"

std::unique_ptr<Database> Database::open(const QString &path, Mode mode, DbError *error)
{
    if (ServerProfile::isProfile(path))
        return ServerDatabase::open(path, mode, false, error);
    return FileDatabase::open(path, mode, false, error);
}

std::unique_ptr<Database> Database::openForRepair(const QString &path, DbError *error)
{
    if (ServerProfile::isProfile(path))
        return ServerDatabase::open(path, Mode::Exclusive, true, error);
    return FileDatabase::open(path, Mode::Exclusive, true, error);
}

std::unique_ptr<Database> Database::createNew(const QString &path, DbError *error)
{
    if (ServerProfile::isProfile(path))
        return ServerDatabase::createNew(path, error);
    return FileDatabase::createNew(path, error);
}

std::unique_ptr<Database> Database::inMemory(DbError *error)
{
    return FileDatabase::inMemory(error);
}

DbError Database::select(SelectedRows &rows, const QString &sql, const QVariantList &values)
{
    // Ends whatever `rows` still held, so an old result is let go even when the new select fails.
    rows.finish();
    DbError error;
    std::unique_ptr<RowCursor> cursor = startSelect(sql, values, &error);
    if (error) {
        rows.fail(error);
        return error;
    }
    rows.start(std::move(cursor));
    return {};
}

DbError Database::readRows(const QString &sql, const QVariantList &values,
                           const std::function<DbError(const StoredRow &)> &row)
{
    SelectedRows q;
    DbError error = select(q, sql, values);
    while (!error && q.next())
        error = row(q);
    // next() also returns false on a failure, so the end of the rows counts as success only once
    // this error is empty.
    if (!error)
        error = q.error();
    // The read lock goes with the statement.
    q.finish();
    return error;
}

DbError Database::row(const QString &sql, const QVariantList &values, QVariantList *out, bool *found)
{
    out->clear();
    *found = false;
    SelectedRows q;
    DbError error = select(q, sql, values);
    if (!error && q.next()) {
        *found = true;
        const int n = q.columnCount();
        for (int i = 0; i < n; ++i)
            out->append(q.value(i));
    }
    if (!error)
        error = q.error();
    q.finish();
    return error;
}

DbError Database::scalar(const QString &sql, const QVariantList &values, QVariant *out)
{
    QVariantList row;
    bool found = false;
    *out = QVariant();
    // No row is not an error: the call succeeds and `out` stays invalid. Use row() where a missing
    // row must be told from a null value.
    if (DbError e = this->row(sql, values, &row, &found))
        return e;
    if (found && !row.isEmpty())
        *out = row.first();
    return {};
}

QString Database::quotedName(const QString &name)
{
    // For example, `a"b` becomes `"a""b"`.
    QString out = name;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString Database::likePrefix(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    // For example, `5%_a` becomes `5\%\_a%`: only the last `%` acts as a wildcard.
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'%';
    return out;
}

QString Database::integrityProblems()
{
    QStringList found;
    if (DbError e = integrityFindings(&found))
        return e.description;
    // Only a lone "ok" counts as sound. An empty list is reported as a problem, so silence never
    // passes for health.
    if (found == QStringList{QStringLiteral("ok")})
        return {};
    return found.isEmpty() ? QStringLiteral("no answer") : found.mid(0, 5).join(QStringLiteral("; "));
}

DbError Database::beginRead()
{
    // Nested calls are not counted: after two beginRead() calls, the first endRead() already ends
    // the transaction.
    if (m_depth > 0 || m_reading)
        return {};
    if (DbError e = execute(readBegin()))
        return e;
    // Set only after success, so endRead() does nothing after a failed start.
    m_reading = true;
    return {};
}

void Database::endRead()
{
    if (!m_reading)
        return;
    // Cleared before the COMMIT, so the object leaves the read state even if that statement fails.
    m_reading = false;
    // A read transaction has nothing to keep: ending it only lets the lock go.
    static_cast<void>(execute(QStringLiteral("COMMIT")));
}
