#pragma once

#include "core/data/dberror.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct pg_conn;

/// The statements prepared on one server connection, kept by their text: each is
/// parsed and planned by the server once. At most MaxKept texts are kept; a new
/// text beyond them takes the place of the one used longest ago, which the server
/// is told to forget.
class ServerStatements {
public:
    struct Prepared {
        QByteArray name;
        int parameters = 0;
    };

    static constexpr int MaxKept = 200;

    void attach(pg_conn *conn) { m_conn = conn; }
    /// The prepared statement for `sql`, prepared now when it is new.
    DbError take(const QString &sql, Prepared *out);
    /// Forgets every statement: after a reconnect the server has none of them.
    void forget() { m_kept.clear(); }

    /// The statement with its `?` placeholders numbered `$1`, `$2`, … as the server
    /// takes them; a `?` inside a quoted text or name is left alone.
    static QByteArray numbered(const QString &sql);
    /// The failure the connection reports for `result` (or for the connection when
    /// there is no result).
    static DbError failure(pg_conn *conn, const struct pg_result *result);
    /// What the client library says is wrong with the connection, in one line.
    static QString connectionProblem(pg_conn *conn);

private:
    struct Entry {
        Prepared prepared;
        quint64 lastUse = 0;
    };
    void makeRoom();

    pg_conn *m_conn = nullptr;
    QHash<QString, Entry> m_kept;
    quint64 m_uses = 0;
    quint64 m_serial = 0;
};
