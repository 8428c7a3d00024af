/*
 * Runs the program's SQL on a PostgreSQL server through libpq. Opening reads the profile,
 * connects, takes a presence lock and checks the database's mark, in that order. Statements with
 * values go through run(), which binds them to a prepared statement, while transaction control
 * goes through simple(). m_depth counts nested transactions: the outermost is a real one holding
 * the write turn, the inner ones are savepoints. Locks and prepared statements live in the server
 * session, so a lost connection is replaced only outside a transaction, and both are then renewed.
 */
#include "core/data/server/serverdatabase.h"

#include "core/data/server/serverpassword.h"
#include "core/data/server/serverrows.h"
#include "core/data/server/serverschema.h"

#include <QVarLengthArray>
#include <libpq-fe.h>
#include <vector>

namespace {
/// How long a copy waits for another copy's write before it reports the source busy.
constexpr const char *BusyWait = "5000";

/// A value as the server takes it in text (or, for bytes, binary) form.
struct BoundValue {
    QByteArray bytes;
    // Kept apart from empty bytes, because an empty text and NULL are different values to the
    // server.
    bool null = false;
    bool binary = false;
};

BoundValue boundValue(const QVariant &value)
{
    BoundValue out;
    // A QVariant holding a null QString is not itself null in Qt 6, hence the second test. An
    // empty but non-null string goes on as empty text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        out.null = true;
        return out;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: out.bytes = value.toBool() ? "1" : "0"; break;
    case QMetaType::Double:
    // Seventeen significant digits bring a double back unchanged: 0.1 goes out as
    // 0.10000000000000001.
    case QMetaType::Float: out.bytes = QByteArray::number(value.toDouble(), 'g', 17); break;
    case QMetaType::QByteArray:
        out.bytes = value.toByteArray();
        // In text form libpq ignores the length and stops at the first zero byte, so raw bytes
        // have to go in binary form.
        out.binary = true;
        break;
    case QMetaType::QDateTime:
        // An invalid date and time is stored as NULL, not as an empty text.
        out.null = !value.toDateTime().isValid();
        out.bytes = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        break;
    default: {
        // As on a data file: a leading byte-order mark is nothing a user sees.
        QString text = value.toString();
        qsizetype marks = 0;
        // Skips every leading mark, not just the first: two marks before "abc" give marks = 2, and
        // "abc" is sent.
        while (marks < text.size() && (text.at(marks) == QChar(0xFEFF) || text.at(marks) == QChar(0xFFFE)))
            ++marks;
        out.bytes = (marks ? text.mid(marks) : text).toUtf8();
    }
    }
    return out;
}

QString inUse(const QString &path)
{
    return QStringLiteral("Couldn't use '%1'; file already in use.").arg(path);
}
} // namespace

std::unique_ptr<Database> ServerDatabase::open(const QString &profilePath, Mode mode, bool forRepair, DbError *error)
{
    DbError local;
    DbError &err = error ? *error : local;
    std::unique_ptr<ServerDatabase> db(new ServerDatabase(profilePath, mode));
    // The chain stops at the first step that fails and leaves its reason in err. Destroying db
    // then closes the connection, and the presence lock goes with it.
    if ((err = ServerProfile::read(profilePath, &db->m_profile)) || (err = db->connect())
        || (err = db->takePresence()) || (err = db->checkOurs(forRepair)))
        return nullptr;
    return db;
}

// Prepares an empty database for a new schema but writes none itself. The exclusive presence lock
// keeps other copies out meanwhile. Unlike in open(), error must not be null.
std::unique_ptr<Database> ServerDatabase::createNew(const QString &profilePath, DbError *error)
{
    std::unique_ptr<ServerDatabase> db(new ServerDatabase(profilePath, Mode::Exclusive));
    if ((*error = ServerProfile::read(profilePath, &db->m_profile)) || (*error = db->connect())
        || (*error = db->takePresence()))
        return nullptr;
    QVariant tables;
    *error = db->scalar(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'p')"),
                        {}, &tables);
    // Tables, views and partitioned tables in the current schema count; a failed query keeps its
    // own error instead of being taken for an empty database.
    if (!*error && tables.toLongLong() > 0)
        *error = DbError::make(DbError::General, QStringLiteral("The database '%1' of '%2' is not empty.")
                                                     .arg(db->m_profile.dbname, profilePath));
    if (*error)
        return nullptr;
    return db;
}

ServerDatabase::~ServerDatabase()
{
    // Null when connecting failed; there is then nothing to undo or close.
    if (!m_conn)
        return;
    // Nobody is left to tell; the server undoes what remains as the connection closes.
    while (m_depth > 0)
        static_cast<void>(rollback());
    PQfinish(m_conn);
}

DbError ServerDatabase::connect()
{
    QList<QPair<QByteArray, QByteArray>> params = m_profile.connectionParameters();
    params.append({QByteArray("client_encoding"), QByteArray("UTF8")});
    // Any wait for another copy's rows or turn ends busy, as a data file's does.
    params.append({QByteArray("options"), QByteArray("-c lock_timeout=") + BusyWait});
    if (!m_password.isEmpty())
        params.append({QByteArray("password"), m_password});
    std::vector<const char *> keys;
    std::vector<const char *> values;
    for (const auto &p : params) {
        keys.push_back(p.first.constData());
        values.push_back(p.second.constData());
    }
    // libpq finds the end of both arrays by a null entry. The pointers lead into params, which
    // must not change before the call.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(m_conn) == CONNECTION_OK) {
        // The server's notices (a table skipped, a transaction already ended) are
        // nothing to print on a window program's terminal; failures come as errors.
        PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
        m_statements.attach(m_conn);
        return {};
    }
    // Whether a password was wanted, the reason and the user name are all read from the
    // connection, so this has to come before PQfinish frees it.
    const bool asks = PQconnectionNeedsPassword(m_conn) && m_password.isEmpty();
    const QString why = ServerStatements::connectionProblem(m_conn);
    const QString user = QString::fromUtf8(PQuser(m_conn));
    PQfinish(m_conn);
    m_conn = nullptr;
    QString password;
    if (asks && ServerPassword::ask(ServerProfile::nameOf(m_path), user, &password) && !password.isEmpty()) {
        m_password = password.toUtf8();
        // Recurses at most once: m_password is now set, so a wrong password makes asks false and
        // the failure is reported.
        return connect();
    }
    return DbError::make(DbError::NoServer, QStringLiteral("Couldn't connect to the server of '%1': %2").arg(m_path, why));
}

// Ordinary copies share the lock, an exclusive one tolerates no other holder. The lock is tied to
// the session, not to a transaction, so it lasts until the connection ends; the "try" forms refuse
// at once instead of waiting.
DbError ServerDatabase::takePresence()
{
    const QString sql = m_mode == Mode::Exclusive ? QStringLiteral("SELECT pg_try_advisory_lock(?, ?)")
                                                  : QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)");
    QVariant taken;
    if (DbError e = scalar(sql, {ApplicationId, PresenceKey}, &taken))
        return e;
    if (taken.toLongLong() != 1)
        return DbError::make(DbError::LockRefused, inUse(m_path));
    return {};
}

DbError ServerDatabase::checkOurs(bool forRepair)
{
    QVariantList mark;
    bool found = false;
    DbError e = row(QStringLiteral("SELECT application_id, user_version FROM ") + ServerSchema::markTable(), {}, &mark,
                    &found);
    // A failed query, such as one on a missing mark table, also counts as not ours. Testing found
    // before mark.at(0) keeps an empty list from being indexed.
    if (e || !found || mark.at(0).toLongLong() != ApplicationId)
        return DbError::make(DbError::NotOurs, QStringLiteral("Unrecognized database format '%1'.").arg(m_path));
    const qint64 version = mark.at(1).toLongLong();
    if (version > SchemaVersion)
        return DbError::make(DbError::NotOurs, QStringLiteral("'%1' was made by a newer version of Tallyman.").arg(m_path));
    // An older schema is not upgraded here; it opens only for a repair.
    if (version < SchemaVersion && !forRepair)
        return DbError::make(DbError::NotOurs,
                             QStringLiteral("'%1' could not be brought up to date: schema version %2 on a server")
                                 .arg(m_path)
                                 .arg(version));
    return {};
}

void ServerDatabase::noteLost()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD)
        m_statements.forget();
}

// Does nothing inside a transaction: on a new session the remaining statements would run without
// the earlier ones, which the server has undone.
DbError ServerDatabase::reconnectIfLost()
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_BAD || m_depth > 0)
        return {};
    PQreset(m_conn);
    // Prepared statements belonged to the old session, so their names mean nothing in the new one.
    m_statements.forget();
    if (PQstatus(m_conn) != CONNECTION_OK)
        return DbError::make(DbError::NoServer, QStringLiteral("Couldn't connect to the server of '%1': %2")
                                                    .arg(m_path, ServerStatements::connectionProblem(m_conn)));
    // The old session's lock is gone and another copy may have taken exclusive use since, so this
    // can fail with LockRefused.
    return takePresence();
}

// Returns a result the caller must clear, or null with error set. It reconnects before sending but
// does not repeat a statement that failed.
pg_result *ServerDatabase::run(const QString &sql, const QVariantList &values, DbError *error)
{
    *error = reconnectIfLost();
    ServerStatements::Prepared p;
    if (*error || (*error = m_statements.take(sql, &p))) {
        noteLost();
        return nullptr;
    }
    if (p.parameters != values.size()) {
        *error = DbError::make(DbError::General, QStringLiteral("Parameter count mismatch"));
        return nullptr;
    }
    const int n = int(values.size());
    // The pointers in data lead into these byte arrays, so bound has to outlive the PQexecPrepared
    // call.
    std::vector<BoundValue> bound;
    bound.reserve(size_t(n));
    QVarLengthArray<const char *, 32> data(n);
    QVarLengthArray<int, 32> lengths(n);
    QVarLengthArray<int, 32> formats(n);
    for (int i = 0; i < n; ++i) {
        bound.push_back(boundValue(values.at(i)));
        data[i] = bound.back().null ? nullptr : bound.back().bytes.constData();
        lengths[i] = int(bound.back().bytes.size());
        formats[i] = bound.back().binary ? 1 : 0;
    }
    // The closing 0 asks for the results in text form.
    pg_result *result = PQexecPrepared(m_conn, p.name.constData(), n, data.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    *error = ServerStatements::failure(m_conn, result);
    // The result may be null here, when libpq could not make one; PQclear accepts that. The
    // failure has to be read from it first.
    PQclear(result);
    noteLost();
    return nullptr;
}

// Sends the text as it stands, without values or preparation. PQexec accepts several statements at
// once, which begin() relies on, and returns the result of the last one run.
DbError ServerDatabase::simple(const QByteArray &sql)
{
    if (!m_conn)
        return DbError::make(DbError::NoServer, QStringLiteral("The connection to the server is not open."));
    pg_result *result = PQexec(m_conn, sql.constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    DbError e;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        e = ServerStatements::failure(m_conn, result);
    else if (sql == "COMMIT" && qstrcmp(PQcmdStatus(result), "COMMIT") != 0)
        // The server ends a transaction that failed with a rollback, even when asked to commit.
        e = DbError::make(DbError::General, QStringLiteral("The server rolled the transaction back."));
    PQclear(result);
    noteLost();
    return e;
}

// Not repeated after a lost connection, since a write may have been carried out before its answer
// was lost.
DbError ServerDatabase::execute(const QString &sql, const QVariantList &values, int *rowsAffected)
{
    DbError error;
    pg_result *result = run(sql, values, &error);
    if (error)
        return error;
    // PQcmdTuples gives an empty text for a statement without a row count, which becomes 0. On
    // failure the caller's number is left as it was.
    if (rowsAffected)
        *rowsAffected = QByteArray(PQcmdTuples(result)).toInt();
    PQclear(result);
    return {};
}

// True only when the connection itself is gone and neither a transaction nor a read in progress
// would be split across two sessions.
bool ServerDatabase::worthAgain(const DbError &e) const
{
    return e.number == DbError::NoServer && m_depth == 0 && !m_reading && m_conn && PQstatus(m_conn) == CONNECTION_BAD;
}

std::unique_ptr<RowCursor> ServerDatabase::startSelect(const QString &sql, const QVariantList &values, DbError *error)
{
    pg_result *result = run(sql, values, error);
    // A connection the server ended while this copy was idle is found by its next
    // read, which changed nothing: it is read again on a new connection.
    if (worthAgain(*error))
        result = run(sql, values, error);
    if (*error)
        return nullptr;
    return std::make_unique<ServerRows>(result);
}

// At depth 1 a nested call makes savepoint tly1 and the depth becomes 2; commit() and rollback()
// work the same name out from the depth. The depth rises only after the server has agreed.
DbError ServerDatabase::begin()
{
    if (m_depth > 0) {
        if (DbError e = simple("SAVEPOINT tly" + QByteArray::number(m_depth)))
            return e;
        ++m_depth;
        return {};
    }
    endRead();
    if (DbError e = reconnectIfLost())
        return e;
    // The turn to write: one writer at a time, as on a data file, held until the transaction ends.
    const QByteArray sql = "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(ApplicationId) + ", "
                           + QByteArray::number(WriteTurnKey) + ")";
    DbError e = simple(sql);
    // As for a read: a connection ended while idle is found by the BEGIN, which changed nothing.
    if (worthAgain(e) && !(e = reconnectIfLost()))
        e = simple(sql);
    if (e) {
        // If waiting for the turn timed out, BEGIN had already succeeded, so a failed transaction
        // is still open and must be ended before the connection can be used again.
        if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            static_cast<void>(simple("ROLLBACK")); // the turn not taken is the failure to report
        return e;
    }
    m_depth = 1;
    return {};
}

DbError ServerDatabase::commit()
{
    if (m_depth == 0)
        return DbError::make(DbError::General, QStringLiteral("Commit without a transaction."));
    if (m_depth > 1) {
        // At depth 2 this releases tly1, whose changes then stand or fall with the outer
        // transaction. When it fails the depth stays, so the caller can still roll that level
        // back.
        DbError e = simple("RELEASE tly" + QByteArray::number(m_depth - 1));
        if (!e)
            --m_depth;
        return e;
    }
    DbError e = simple("COMMIT");
    // A commit the server answered with a rollback leaves no transaction either.
    if (!e || PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        m_depth = 0;
    return e;
}

DbError ServerDatabase::rollback()
{
    if (m_depth == 0)
        return DbError::make(DbError::General, QStringLiteral("Rollback without a transaction."));
    // The level is left whatever the server answers, so a failed rollback is not tried again and again.
    if (--m_depth > 0) {
        const QByteArray savepoint = "tly" + QByteArray::number(m_depth);
        const DbError undone = simple("ROLLBACK TO SAVEPOINT " + savepoint);
        // Rolling back to a savepoint leaves the savepoint itself in place, so it is released as
        // well. From depth 3 both statements name tly2.
        const DbError released = simple("RELEASE " + savepoint);
        return undone ? undone : released;
    }
    // A connection the server ended took its transaction with it.
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD || PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return {};
    return simple("ROLLBACK");
}

// Answered from the program's own schema definition without asking the server, so error is only
// cleared.
int ServerDatabase::definedSize(const QString &table, const QString &column, DbError *error)
{
    if (error)
        *error = {};
    return ServerSchema::definedSize(table, column);
}

DbError ServerDatabase::columnNames(const QString &table, QStringList *out)
{
    out->clear();
    // PostgreSQL stores unquoted names in lower case, hence lower(?) for the table. Names come in
    // column order.
    return readRows(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                   "WHERE table_schema = current_schema() AND table_name = lower(?) "
                                   "ORDER BY ordinal_position"),
                    {table}, [out](const StoredRow &r) {
                        *out << r.text(0);
                        return DbError{};
                    });
}

// Opens no transaction of its own: after a failure the earlier statements stand unless the caller
// began one. The preamble goes first, and one statement may be translated into several, run one by
// one.
DbError ServerDatabase::writeSchema(const QStringList &statements)
{
    for (const QString &sql : ServerSchema::preamble()) {
        if (DbError e = execute(sql))
            return e;
    }
    for (const QString &sql : statements) {
        for (const QString &statement : ServerSchema::translated(sql)) {
            if (DbError e = execute(statement))
                return e;
        }
    }
    return {};
}

QString ServerDatabase::beginsWith(const QString &column) const
{
    // The condition holds one placeholder for a LIKE pattern. The bound value brings its own
    // closing %, and a backslash before a literal % or _. Under the C collation lower() folds only
    // ASCII letters, so "ab%" finds "ABC" whatever the database's locale.
    return QStringLiteral("lower(%1 COLLATE \"C\") LIKE lower(CAST(? AS TEXT) COLLATE \"C\") ESCAPE '\\'").arg(column);
}
