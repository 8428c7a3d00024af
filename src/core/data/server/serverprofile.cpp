/*
 * Reads a profile's `key = value` lines into a ServerProfile, writes them back, and turns the
 * fields into keyword and value pairs for a connection. Reading resets the target first and stops
 * at the first thing it refuses, so after a failure the target may hold the fields read until
 * then. An empty field is left out of both the written file and the connection parameters, which
 * leaves that setting to the client library's default.
 */
#include "core/data/server/serverprofile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
DbError refused(const QString &path, const QString &why)
{
    return DbError::make(DbError::NotOurs, QStringLiteral("'%1' is not a server profile: %2").arg(path, why));
}

/// Stores one `key = value` line; the reason it is refused otherwise.
QString take(ServerProfile *p, const QString &key, const QString &value)
{
    // Hosts add up over repeated lines and blank entries are dropped: `a, ,b` gives two hosts. A
    // repeated line of another known setting replaces the earlier value.
    if (key == QLatin1String("host")) {
        for (const QString &host : value.split(u',')) {
            if (!host.trimmed().isEmpty())
                p->hosts << host.trimmed();
        }
    } else if (key == QLatin1String("port"))
        p->port = value;
    else if (key == QLatin1String("dbname"))
        p->dbname = value;
    else if (key == QLatin1String("user"))
        p->user = value;
    else if (key == QLatin1String("sslmode"))
        p->sslmode = value;
    else if (key == QLatin1String("sslrootcert"))
        p->sslrootcert = value;
    else if (key == QLatin1String("password"))
        return QStringLiteral("it holds a password; the password belongs in ~/.pgpass or PGPASSWORD");
    else
        return QStringLiteral("unknown key '%1'").arg(key);
    return {};
}
} // namespace

bool ServerProfile::isProfile(const QString &path)
{
    return path.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive);
}

QString ServerProfile::nameOf(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    // Cuts the suffix by length without looking at it, so the path must already satisfy
    // isProfile(): `books.tlyserver` has 15 characters, less 10 leaves `books`.
    return file.left(file.size() - int(qstrlen(Suffix)));
}

DbError ServerProfile::read(const QString &path, ServerProfile *out)
{
    *out = {};
    QFile f(path);
    if (!f.exists())
        return DbError::make(DbError::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // The size is tested before opening, so a file over 64 KiB is never read into memory.
    if (f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly))
        return refused(path, f.errorString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Refuses a line without `=` and one that starts with it. Only the first `=` divides, so
        // `dbname = a=b` gives the value `a=b`.
        if (eq <= 0)
            return refused(path, QStringLiteral("line %1 is not 'key = value'").arg(i + 1));
        const QString why = take(out, line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
        if (!why.isEmpty())
            return refused(path, why);
    }
    if (out->dbname.isEmpty())
        return refused(path, QStringLiteral("it names no database (dbname)"));
    return {};
}

DbError ServerProfile::write(const QString &path) const
{
    if (QFileInfo::exists(path))
        return DbError::make(DbError::General, QStringLiteral("File '%1' already exists.").arg(path));
    QString text;
    const auto line = [&text](const char *key, const QString &value) {
        if (!value.isEmpty())
            text += QLatin1String(key) + QStringLiteral(" = ") + value + u'\n';
    };
    line("host", hosts.join(u','));
    line("port", port);
    line("dbname", dbname);
    line("user", user);
    line("sslmode", sslmode);
    line("sslrootcert", sslrootcert);
    // The text goes to a temporary file that takes the final name at commit(), so a failed write
    // leaves no half-written profile.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        return DbError::make(DbError::General, QStringLiteral("Couldn't write '%1': %2").arg(path, f.errorString()));
    return {};
}

QList<QPair<QByteArray, QByteArray>> ServerProfile::connectionParameters() const
{
    QList<QPair<QByteArray, QByteArray>> out;
    const auto add = [&out](const char *key, const QString &value) {
        if (!value.isEmpty())
            out.append({QByteArray(key), value.toUtf8()});
    };
    add("host", hosts.join(u','));
    add("port", port);
    add("dbname", dbname);
    add("user", user);
    add("sslmode", sslmode);
    add("sslrootcert", sslrootcert);
    // A single host is taken as it is, even when it accepts only reads.
    if (hosts.size() > 1)
        add("target_session_attrs", QStringLiteral("read-write"));
    add("application_name", QStringLiteral("tallyman"));
    // In seconds, and counted for each host separately, so a list of unreachable hosts waits
    // longer than this in total.
    add("connect_timeout", QStringLiteral("10"));
    return out;
}
