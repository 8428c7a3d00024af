/*
 * Gives each test a data source of its own and drops a server database again at the end. The
 * constructor asks the environment which engine is in use, makes a database and its profile if
 * that is the server, then fills path() with the bare schema or the demonstration business. A
 * non-empty m_database marks the server case and decides the create arguments and the final drop.
 * Failures are recorded as test failures instead of thrown, so the test body still runs after
 * them.
 */
#include "support/testdatafile.h"

#include "core/data/schema.h"
#include "core/data/server/serverprofile.h"
#include "support/datatoolrun.h"

#include <QFileInfo>
#include <QtGlobal>
#include <atomic>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

namespace {
QString serverHost()
{
    return qEnvironmentVariable("TALLYMAN_TEST_PGHOST");
}
QString serverPort()
{
    return qEnvironmentVariable("TALLYMAN_TEST_PGPORT");
}

/// Runs one statement on the server's maintenance database; the server's reason when
/// it fails. Creating and dropping databases needs no database of the tests.
QString maintain(const QString &sql)
{
    // These arrays own the text that the connection values point to, so they have to live until
    // the connect call returns.
    const QByteArray host = serverHost().toUtf8();
    const QByteArray port = serverPort().toUtf8();
    const char *keys[] = {"host", "port", "dbname", "application_name", nullptr};
    const char *values[] = {host.constData(), port.constData(), "postgres", "tallyman-tests", nullptr};
    PGconn *conn = PQconnectdbParams(keys, values, 0);
    QString why;
    if (PQstatus(conn) != CONNECTION_OK) {
        why = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    // libpq wants this call even after a failed connection. The error text belongs to the
    // connection, so it is copied into `why` first.
    PQfinish(conn);
    return why;
}
} // namespace

bool TestDataFile::serverEngine()
{
    return qEnvironmentVariable("TALLYMAN_TEST_ENGINE") == QLatin1String("server");
}

TestDataFile::TestDataFile(const QString &name, Made made) : m_name(name)
{
    // Without a database and profile there is nothing to create a schema in; the reason has been
    // reported by then.
    if (serverEngine() && !makeServerDatabase())
        return;
    if (made == Made::Demo) {
        const QStringList args = onServer() ? QStringList{QStringLiteral("create"), QStringLiteral("--server"), path()}
                                            : QStringList{QStringLiteral("create"), path()};
        QString err;
        if (DataToolRun::run(args + QStringList{QStringLiteral("--demo")}, nullptr, &err) != 0)
            ADD_FAILURE() << "cannot make the demonstration business in " << path().toStdString() << ": "
                          << err.toStdString();
        return;
    }
    const DbError e = Schema::create(path());
    if (e)
        ADD_FAILURE() << "cannot create data source " << path().toStdString() << ": " << e.description.toStdString();
}

TestDataFile::~TestDataFile()
{
    if (!onServer())
        return;
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    const QString why = maintain(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_database));
    if (!why.isEmpty())
        ADD_FAILURE() << "cannot drop database " << m_database.toStdString() << ": " << why.toStdString();
}

/// A database no other test uses, and the profile naming it beside where the data
/// file would be.
bool TestDataFile::makeServerDatabase()
{
    static std::atomic<int> made{0};
    if (serverHost().isEmpty() || serverPort().isEmpty()) {
        ADD_FAILURE() << "TALLYMAN_TEST_ENGINE=server needs TALLYMAN_TEST_PGHOST and TALLYMAN_TEST_PGPORT";
        return false;
    }
    // The process id keeps test processes running together apart, the counter the fixtures within
    // one process: process 4321 makes tly_4321_1, then tly_4321_2.
    const QString database = QStringLiteral("tly_%1_%2").arg(::getpid()).arg(++made);
    const QString why = maintain(QStringLiteral("CREATE DATABASE \"%1\"").arg(database));
    if (!why.isEmpty()) {
        ADD_FAILURE() << "cannot create database " << database.toStdString() << ": " << why.toStdString();
        return false;
    }
    // Set before the profile is written, so the destructor drops the database even when that write
    // fails.
    m_database = database;
    // From here path() names the profile instead of the data file: "tlydata.mdb" becomes "tlydata"
    // plus the suffix. The write below relies on it.
    m_profileName = QFileInfo(m_name).completeBaseName() + QLatin1String(ServerProfile::Suffix);
    ServerProfile profile;
    profile.hosts = QStringList{serverHost()};
    profile.port = serverPort();
    profile.dbname = m_database;
    const DbError e = profile.write(path());
    if (e)
        ADD_FAILURE() << "cannot write profile: " << e.description.toStdString();
    return !e;
}

std::unique_ptr<Database> TestDataFile::open(Database::Mode mode) const
{
    DbError e;
    // Null after a failure, so callers check the result before using it.
    std::unique_ptr<Database> db = Database::open(path(), mode, &e);
    if (!db)
        ADD_FAILURE() << "cannot open data source: " << e.description.toStdString();
    return db;
}

void TestDataFile::exec(const QString &sql, const QVariantList &values) const
{
    std::unique_ptr<Database> db = open();
    if (!db)
        return;
    const DbError e = db->execute(sql, values);
    if (e)
        ADD_FAILURE() << "fixture statement failed: " << e.description.toStdString() << " in " << sql.toStdString();
}
