#pragma once

#include "core/data/dberror.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

/// A business kept on a PostgreSQL server: a file NAME.tlyserver of `key = value`
/// lines (host, port, dbname, user, sslmode, sslrootcert). It never holds a secret;
/// the password comes from the server's own password file, the environment or the
/// user, when the server asks for one.
class ServerProfile {
public:
    static constexpr const char *Suffix = ".tlyserver";

    /// True when `path` names a profile (by its suffix), not a data file.
    static bool isProfile(const QString &path);
    /// Reads the profile at `path`. Refuses a key it does not know, a password (the
    /// profile is no place for a secret), a line that is not `key = value`, and a
    /// profile without a database name.
    static DbError read(const QString &path, ServerProfile *out);
    /// Writes a profile to `path` (not over an existing file).
    DbError write(const QString &path) const;

    /// The profile's name as the user knows it: the file name without its suffix.
    static QString nameOf(const QString &path);

    /// The connection's keywords and values, one pair each, for the client library:
    /// values are never spliced into one connection string. With several hosts the
    /// connection takes the one that accepts writes.
    QList<QPair<QByteArray, QByteArray>> connectionParameters() const;

    QStringList hosts;  ///< several servers, comma-separated in the file
    QString port;
    QString dbname;
    QString user;
    QString sslmode;
    QString sslrootcert;
};
