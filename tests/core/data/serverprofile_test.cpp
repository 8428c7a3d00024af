/*
 * Checks how server profiles are read, refused, written and turned into connection parameters. The
 * table of cases puts a literal text into a temporary file, hands it to ServerProfile::read and
 * compares either the parsed fields or the reason for the refusal. The later tests start from
 * fields instead, and follow them through write and read or into the parameters. Each test that
 * writes a file has a temporary folder of its own, so no test depends on another or on their
 * order.
 */
#include "core/data/server/serverprofile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ProfileCase {
    const char *name;
    const char *text;
    bool accepted;
    /// Accepted: the hosts, comma-joined, and the database; refused: a word of the reason.
    const char *hosts;
    const char *dbnameOrWhy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProfileCase; without it a failing case is shown as a dump of bytes.
void PrintTo(const ProfileCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServerProfileRead : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ServerProfileRead, TakesWhatAProfileMayHoldAndRefusesTheRest)
{
    const ProfileCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.tlyserver"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
    // Closing flushes what QFile has buffered; read opens the path for itself and might otherwise
    // find an empty file.
    f.close();

    ServerProfile p;
    // The target already holds a database name, so the cases without a dbname line are refused
    // only if read does not take the old value for the file's own.
    p.dbname = QStringLiteral("left from before");
    const DbError e = ServerProfile::read(path, &p);
    if (c.accepted) {
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(p.hosts.join(u','), QString::fromUtf8(c.hosts));
        EXPECT_EQ(p.dbname, QString::fromUtf8(c.dbnameOrWhy));
    } else {
        EXPECT_EQ(e.number, DbError::NotOurs);
        // The search respects letter case, so a file saying "Password" must still be refused with
        // the key in small letters.
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.dbnameOrWhy))) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(path)) << e.description.toStdString();
    }
}

// Each name becomes part of a test name, so it must be unique and hold no blanks or punctuation.
// In the first case "db2.example.net ,,db3" loses its blank and its empty entry, leaving three
// hosts; "a=b" shows that only the first equals sign divides a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerProfileRead,
    ::testing::Values(
        ProfileCase{"SeveralHostsAndEveryKey",
                    "host = db1.example.net, db2.example.net ,,db3\nport = 5433\ndbname = shop\nuser = desk\n"
                    "sslmode = verify-full\nsslrootcert = /etc/ssl/shop.pem\n",
                    true, "db1.example.net,db2.example.net,db3", "shop"},
        ProfileCase{"CommentsBlankLinesAndAnyCaseOfKey",
                    "# the shop's server\n\n   \n  # indented comment\nHOST=db1\n\tdbname\t=\tshop  \n", true, "db1",
                    "shop"},
        ProfileCase{"AValueMayHoldAnEqualsSign", "dbname = a=b\r\n", true, "", "a=b"},
        ProfileCase{"AnUnknownKey", "host = db1\ndbname = shop\ncolour = blue\n", false, nullptr, "colour"},
        ProfileCase{"APassword", "host = db1\ndbname = shop\npassword = secret\n", false, nullptr, "password"},
        ProfileCase{"AnEmptyPassword", "host = db1\nPassword=\n", false, nullptr, "password"},
        ProfileCase{"NoDatabase", "host = db1\nport = 5432\n", false, nullptr, "dbname"},
        ProfileCase{"NothingAtAll", "", false, nullptr, "dbname"},
        ProfileCase{"ALineWithoutEquals", "host = db1\ndbname shop\n", false, nullptr, "line 2"},
        ProfileCase{"ALineWithoutKey", "dbname = shop\n= shop\n", false, nullptr, "line 2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ServerProfile, AProfileWrittenReadsBackTheSameAndIsNeverWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shop.tlyserver"));
    ServerProfile p;
    p.hosts = QStringList{QStringLiteral("db1"), QStringLiteral("db2")};
    p.port = QStringLiteral("5433");
    p.dbname = QStringLiteral("shop");
    p.user = QStringLiteral("desk");
    p.sslmode = QStringLiteral("verify-full");
    // The blank inside the path must survive both ways: only blanks around a value are dropped.
    p.sslrootcert = QStringLiteral("/etc/ssl/shop root.pem");
    ASSERT_FALSE(p.write(path));
    ServerProfile back;
    ASSERT_FALSE(ServerProfile::read(path, &back));
    EXPECT_EQ(back.connectionParameters(), p.connectionParameters());
    EXPECT_EQ(back.sslrootcert, p.sslrootcert);

    ServerProfile other;
    other.dbname = QStringLiteral("other");
    // The path is taken by now, so write must return an error, and the read after it must still
    // find "shop".
    EXPECT_TRUE(other.write(path));
    ASSERT_FALSE(ServerProfile::read(path, &back));
    EXPECT_EQ(back.dbname, QStringLiteral("shop"));
    EXPECT_EQ(ServerProfile::nameOf(path), QStringLiteral("Shop"));
    EXPECT_TRUE(ServerProfile::isProfile(QStringLiteral("/x/Shop.TLYSERVER")));
    EXPECT_FALSE(ServerProfile::isProfile(QStringLiteral("/x/Shop.tlyserver.mdb")));
}

TEST(ServerProfile, AMissingProfileIsAMissingFile)
{
    ServerProfile p;
    EXPECT_EQ(ServerProfile::read(QStringLiteral("/nonexistent/Shop.tlyserver"), &p).number, DbError::FileNotFound);
}

/// The value of `key` among the connection's parameters; empty when it is not there.
QByteArray parameter(const ServerProfile &p, const char *key)
{
    for (const auto &kv : p.connectionParameters())
        if (kv.first == key)
            return kv.second;
    // A key present with an empty value gives the same result, so the isEmpty checks below accept
    // either.
    return {};
}

TEST(ServerProfile, OnlySeveralHostsAskForTheServerThatAcceptsWrites)
{
    ServerProfile p;
    p.dbname = QStringLiteral("shop");
    EXPECT_TRUE(parameter(p, "target_session_attrs").isEmpty());
    EXPECT_TRUE(parameter(p, "host").isEmpty());
    p.hosts = QStringList{QStringLiteral("db1")};
    EXPECT_TRUE(parameter(p, "target_session_attrs").isEmpty());
    EXPECT_EQ(parameter(p, "host"), "db1");
    p.hosts.append(QStringLiteral("db2"));
    // With this setting libpq passes over a host that accepts only reads and tries the next in the
    // list.
    EXPECT_EQ(parameter(p, "target_session_attrs"), "read-write");
    EXPECT_EQ(parameter(p, "host"), "db1,db2");
    EXPECT_EQ(parameter(p, "dbname"), "shop");
    EXPECT_TRUE(parameter(p, "password").isEmpty());
}

} // namespace
