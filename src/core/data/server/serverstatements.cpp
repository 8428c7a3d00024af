/*
 * Prepares statements under generated names, reuses them by their text and turns the client
 * library's errors into DbError. On a miss, take() makes room if needed, prepares the numbered
 * text, asks the server for its parameter count and only then keeps the entry, so a failure at
 * either step adds nothing to the kept ones. Each use stamps its entry from a rising counter, and
 * makeRoom() drops the entry with the lowest stamp.
 */
#include "core/data/server/serverstatements.h"

#include <libpq-fe.h>

QByteArray ServerStatements::numbered(const QString &sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    char quote = 0;
    // Going byte by byte is sound in UTF-8, since no byte of a multi-byte character equals a quote
    // or `?`. For example, `a = ? AND b = '?'` becomes `a = $1 AND b = '?'`.
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (quote) {
            if (c == quote)
                quote = 0; // a doubled quote closes and opens again: the same text
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + QByteArray::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

QString ServerStatements::connectionProblem(pg_conn *conn)
{
    // The client library's first line says it; its severity word and the lines
    // guessing at causes do not.
    QString first = QString::fromUtf8(PQerrorMessage(conn)).trimmed().section(u'\n', 0, 0);
    for (const QLatin1String severity : {QLatin1String("FATAL:"), QLatin1String("ERROR:")}) {
        if (first.startsWith(severity))
            first = first.mid(severity.size()).trimmed();
    }
    return first;
}

DbError ServerStatements::failure(pg_conn *conn, const pg_result *result)
{
    // Tested before the result, so a statement that failed because the connection ended reports
    // NoServer and not a statement error.
    if (PQstatus(conn) == CONNECTION_BAD)
        return DbError::make(DbError::NoServer, QStringLiteral("The connection to the server was lost (%1).")
                                                     .arg(connectionProblem(conn)));
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // The server's own sentence, without its severity and the statement's context.
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char *message = primary ? primary : result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return DbError::fromServer(QByteArray(state ? state : ""), QString::fromUtf8(message).trimmed());
}

DbError ServerStatements::take(const QString &sql, Prepared *out)
{
    auto it = m_kept.find(sql);
    if (it != m_kept.end()) {
        it->lastUse = ++m_uses;
        *out = it->prepared;
        return {};
    }
    if (!m_conn)
        return DbError::make(DbError::NoServer, QStringLiteral("The connection to the server is not open."));
    // Room is made before the new entry goes in, so the newcomer can't be the one dropped.
    if (m_kept.size() >= MaxKept)
        makeRoom();
    Prepared p;
    // The serial keeps rising even across forget(), so a new name can't clash with one the server
    // still holds.
    p.name = "tly" + QByteArray::number(++m_serial);
    // No parameter types are given, so the server infers them from the statement.
    PGresult *made = PQprepare(m_conn, p.name.constData(), numbered(sql).constData(), 0, nullptr);
    const bool prepared = made && PQresultStatus(made) == PGRES_COMMAND_OK;
    // The failure must be built before PQclear, because its message texts live inside the result.
    DbError e = prepared ? DbError{} : failure(m_conn, made);
    PQclear(made);
    if (e)
        return e;
    PGresult *described = PQdescribePrepared(m_conn, p.name.constData());
    if (!described || PQresultStatus(described) != PGRES_COMMAND_OK)
        e = failure(m_conn, described);
    else
        p.parameters = PQnparams(described);
    PQclear(described);
    if (e)
        return e;
    m_kept.insert(sql, Entry{p, ++m_uses});
    *out = p;
    return {};
}

void ServerStatements::makeRoom()
{
    // A plain scan over the kept entries, which MaxKept bounds.
    auto oldest = m_kept.begin();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    }
    if (oldest == m_kept.end())
        return;
    // A statement the server failed to forget only costs it memory until the connection ends.
    PQclear(PQexec(m_conn, ("DEALLOCATE " + oldest->prepared.name).constData()));
    m_kept.erase(oldest);
}
