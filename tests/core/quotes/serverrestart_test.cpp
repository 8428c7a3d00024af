#include "core/data/database.h"
#include "quotefixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

// A server restarted in the middle of a save: the save is refused with a clear
// message and leaves nothing of itself, and the copy's next action reconnects. A
// restart while the copy is idle costs its next action nothing.
// The test has a server of its own to restart.
namespace {

/// A throwaway cluster, started by the test script and stopped at the end.
class OwnServer {
public:
    OwnServer() : m_port(QString::number(55000 + QRandomGenerator::global()->bounded(1000)))
    {
        // A short folder: a Unix socket's path is limited to 107 bytes.
        m_dir = QStringLiteral("/tmp/tlyrs-%1-%2").arg(::getpid()).arg(m_port);
        m_started = script({QStringLiteral("start"), m_dir, m_port});
    }
    ~OwnServer() { script({QStringLiteral("stop"), m_dir}); }
    bool started() const { return m_started; }
    QString dir() const { return m_dir; }
    QString port() const { return m_port; }
    /// Restarts the server at once; every connection to it ends.
    bool restart() const
    {
        QStringList args{QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("restart"),
                         QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-D"),
                         m_dir + QStringLiteral("/data")};
        if (::getuid() == 0)
            args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
        const QString program = ::getuid() == 0 ? QStringLiteral("runuser") : args.takeFirst();
        return QProcess::execute(program, args) == 0;
    }

private:
    static bool script(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TALLYMAN_PGCLUSTER), args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_port;
    QString m_dir;
    bool m_started = false;
};

TEST(ServerRestart, ASaveCutShortStoresNothingAndTheNextSaveReconnects)
{
    // One run is enough, with the other server tests; its server is its own.
    if (!TestDataFile::serverEngine())
        GTEST_SKIP() << "a server's own behaviour, run with the server tests";
    OwnServer server;
    ASSERT_TRUE(server.started()) << "the test's own PostgreSQL server did not start";
    qputenv("TALLYMAN_TEST_ENGINE", "server");
    qputenv("TALLYMAN_TEST_PGHOST", server.dir().toLocal8Bit());
    qputenv("TALLYMAN_TEST_PGPORT", server.port().toLocal8Bit());
    QuoteFixture f;
    ASSERT_TRUE(f.file.onServer());
    f.addItem(QStringLiteral("PC-1"), QStringLiteral("Hardware"), QStringLiteral("100.00"));
    // Each line takes a while to write, so the restart falls inside the save.
    f.file.exec(QStringLiteral("CREATE FUNCTION slow_line() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN PERFORM pg_sleep(0.4); RETURN NEW; END $$"));
    f.file.exec(QStringLiteral("CREATE TRIGGER slow_line BEFORE INSERT ON QuoteLines FOR EACH ROW "
                               "EXECUTE FUNCTION slow_line()"));
    QVariant counter;
    ASSERT_FALSE(f.state.db().scalar(QStringLiteral("SELECT QuoteNumber FROM Admin"), {}, &counter));

    QuoteRec q = f.newQuote({{QStringLiteral("PC-1"), QStringLiteral("110.00"), QStringLiteral("1")},
                             {QStringLiteral("PC-1"), QStringLiteral("110.00"), QStringLiteral("2")},
                             {QStringLiteral("PC-1"), QStringLiteral("110.00"), QStringLiteral("3")}});
    bool restarted = false;
    std::thread restarter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        restarted = server.restart();
    });
    const QuoteStore::SaveOutcome cut = f.store.saveQuote(q);
    restarter.join();
    ASSERT_TRUE(restarted);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error.number, DbError::NoServer) << cut.error.description.toStdString();
    EXPECT_TRUE(cut.error.description.startsWith(QStringLiteral("The connection to the server was lost")))
        << cut.error.description.toStdString();
    EXPECT_FALSE(f.state.db().inTransaction());

    // The next action reconnects; nothing of the cut save is there.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toLongLong(), 0);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM QuoteLines")).toLongLong(), 0);
    EXPECT_EQ(f.value(QStringLiteral("SELECT QuoteNumber FROM Admin")), counter);
    f.file.exec(QStringLiteral("DROP TRIGGER slow_line ON QuoteLines"));
    QuoteRec again = f.newQuote({{QStringLiteral("PC-1"), QStringLiteral("110.00"), QStringLiteral("2")}});
    const QuoteStore::SaveOutcome saved = f.store.saveQuote(again);
    ASSERT_TRUE(saved) << saved.error.description.toStdString();
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM QuoteLines WHERE QuoteNum = ?"), {again.quoteNum}).toLongLong(), 1);
    // Two at 110.00 and the margin of 10 %.
    EXPECT_EQ(f.value(QStringLiteral("SELECT total FROM quotes WHERE QuoteNum = ?"), {again.quoteNum}).toLongLong(),
              2'420'000);

    // A restart while the copy is idle: its next read and its next save simply work.
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toLongLong(), 1);
    ASSERT_TRUE(server.restart());
    QuoteRec third = f.newQuote({{QStringLiteral("PC-1"), QStringLiteral("110.00"), QStringLiteral("1")}});
    const QuoteStore::SaveOutcome afterIdle = f.store.saveQuote(third);
    EXPECT_TRUE(afterIdle) << afterIdle.error.description.toStdString();
}

} // namespace
