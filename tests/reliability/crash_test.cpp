// Writers killed with SIGKILL among their writes, at random moments and as a commit
// begins writing the file, as a crash or a power cut ends a copy of the program: the
// next open recovers the file, the data tool's check finds it whole with its figures
// agreeing, and every quote a writer logged as committed is there as it was committed.
#include "core/common/currency.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/suitefigures.h"
#include "support/testdatafile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr quint32 DefaultSeed = 20240611;
constexpr int DefaultKills = 50;
/// Kills on one file before the next starts afresh, so the check stays quick.
constexpr int KillsPerFile = 10;
/// Eight commits of 50 quotes each: a writer spends most of its life writing, not starting.
constexpr int QuotesPerWriter = 400;

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

/// A journal whose header is complete: its commit has begun writing the file. A
/// writer killed before its journal reached the disk leaves a header of zeros, which
/// the engine rightly ignores (the file itself was not yet touched).
bool hotJournal(const QString &journal)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile f(journal);
    return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

/// True when a live copy holds the engine's reserved lock on `path`: the journal is
/// then its own, not one a killed copy left.
bool reservedHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000001;  // the engine's reserved byte
    fl.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

/// A quote as its writer logged it right after the commit.
struct Committed {
    QChar status;  ///< Q, I (invoiced) or P (paid)
    QString total;
};

/// The "commit N:S:T ..." lines of a writer's log.
void readLog(const QString &path, QHash<qint64, Committed> &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;  // killed before its first commit
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        // A line cut short by the kill ends without its line feed; its batch was committed all the same.
        const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        ASSERT_FALSE(words.isEmpty());
        ASSERT_EQ(words.first(), QStringLiteral("commit")) << line.toStdString();
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QStringList parts = words[i].split(u':');
            if (parts.size() != 3 || !line.endsWith(u'\n'))
                continue;  // the last entry of a cut line
            out.insert(parts[0].toLongLong(), {parts[1].at(0), parts[2]});
        }
    }
}

/// What the file holds for each quote: status and total as the writers log them.
QHash<qint64, Committed> storedQuotes(const QString &path)
{
    QHash<qint64, Committed> out;
    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
    EXPECT_TRUE(db) << e.description.toStdString();
    if (!db)
        return out;
    SelectedRows q;
    EXPECT_FALSE(db->select(q, QStringLiteral("SELECT QuoteNum, Invoiced, Paid, total FROM quotes")));
    while (q.next()) {
        const QChar status = q.value(2).toInt() ? u'P' : q.value(1).toInt() ? u'I' : u'Q';
        out.insert(q.value(0).toLongLong(), {status, Currency::fromRaw(q.value(3).toLongLong()).format()});
    }
    return out;
}

/// Waits until `run` has logged its first commit (or ended): the moment from which
/// its kill falls among its writes rather than its start-up.
void awaitFirstCommit(DataToolRun &run, const QString &log)
{
    while (QFileInfo(log).size() == 0 && !run.waitForFinished(2)) {
    }
}

class CrashTest : public ::testing::Test {
protected:
    QStringList writer(const QString &path, quint32 seed, const QString &log) const
    {
        return {QStringLiteral("demo"), path, QStringLiteral("--customers"), QStringLiteral("2"),
                QStringLiteral("--quotes"), QString::number(QuotesPerWriter), QStringLiteral("--seed"),
                QString::number(seed), QStringLiteral("--log"), log};
    }
};

TEST_F(CrashTest, WritersKilledAtRandomMomentsLoseNothingTheyReportedCommitted)
{
    const quint32 seed = quint32(envNumber("TALLYMAN_CRASH_SEED", int(DefaultSeed)));
    const int wanted = envNumber("TALLYMAN_CRASH_ROUNDS", DefaultKills);
    std::printf("crash test: seed %u, %d kills (set TALLYMAN_CRASH_SEED, TALLYMAN_CRASH_ROUNDS to change)\n", seed,
                wanted);
    std::fflush(stdout);
    QRandomGenerator rng(seed);

    int kills = 0, halfWrittenCommits = 0, rounds = 0, verified = 0, carriedOn = 0;
    while (kills < wanted) {
        TestDataFile file;
        const QString path = file.path();
        const QString journal = path + QStringLiteral("-journal");
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), path, QStringLiteral("--customers"), QStringLiteral("20"),
                                    QStringLiteral("--items"), QStringLiteral("60")},
                                   nullptr, &err),
                  0)
            << err.toStdString();
        // One writer alone to its end: how long it writes after its first commit, so
        // the kills fall across its writes.
        int lifetime = 0;
        {
            const QString log = file.folder() + QStringLiteral("calibrate.log");
            DataToolRun calibrate(writer(path, rng.bounded(1000000u), log));
            awaitFirstCommit(calibrate, log);
            QElapsedTimer timer;
            timer.start();
            ASSERT_EQ(calibrate.finish(), 0) << calibrate.err().toStdString();
            lifetime = int(qMax<qint64>(timer.elapsed(), 50)) * 5 / 4;
        }

        QHash<qint64, Committed> committed;
        readLog(file.folder() + QStringLiteral("calibrate.log"), committed);
        for (int onThisFile = 0; onThisFile < KillsPerFile && kills < wanted; ++rounds) {
            ASSERT_LT(rounds, wanted * 4) << "the writers keep ending before their kill";
            SCOPED_TRACE(QStringLiteral("seed %1, round %2").arg(seed).arg(rounds).toStdString());
            const QString logA = file.folder() + QStringLiteral("a%1.log").arg(rounds);
            const QString logB = file.folder() + QStringLiteral("b%1.log").arg(rounds);
            DataToolRun a(writer(path, rng.bounded(1000000u), logA));
            DataToolRun b(writer(path, rng.bounded(1000000u), logB));
            const bool first = rng.bounded(2) == 0;
            DataToolRun &victim = first ? a : b;
            DataToolRun &other = first ? b : a;
            // Kills `run` among its writes: at a random moment, or (every other kill) as
            // soon as a commit has begun writing the file. `live` is held still meanwhile,
            // so that what the kill left is seen before it meets it. True when it was
            // still running.
            bool hot = false;
            const auto killSoon = [&](DataToolRun &run, const QString &log, DataToolRun *live) {
                awaitFirstCommit(run, log);
                // A server's commits leave no journal beside a file to wait for.
                if (rng.bounded(2) == 0 && !file.onServer()) {
                    while (!hotJournal(journal) && !run.waitForFinished(0))
                        ::usleep(100);
                } else {
                    run.waitForFinished(int(rng.bounded(quint32(lifetime))));
                }
                if (run.waitForFinished(0)) {
                    EXPECT_EQ(run.finish(), 0) << run.err().toStdString();
                    return false;
                }
                if (live)
                    live->pause();
                run.kill();
                // A commit half-written: a complete journal that no live copy holds.
                const bool halfWritten = hotJournal(journal) && !reservedHeld(path);
                if (live)
                    live->resume();
                hot = hot || halfWritten;
                halfWrittenCommits += halfWritten;
                ++kills;
                ++onThisFile;
                return true;
            };
            const QString &victimLog = first ? logA : logB;
            const QString &otherLog = first ? logB : logA;
            bool killed = killSoon(victim, victimLog, &other);
            if (rng.bounded(2) == 0) {
                killed = killSoon(other, otherLog, nullptr) || killed;
            } else {
                // The other writer meets what the kill left (a hot journal, a held lock) and carries on.
                EXPECT_EQ(other.finish(), 0) << other.err().toStdString();
                carriedOn += killed;
            }
            {
                DbError e;
                std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
                ASSERT_TRUE(db) << "the open after a kill failed: " << e.description.toStdString();
            }
            EXPECT_FALSE(hotJournal(journal)) << "the open did not roll the journal back";
            QString out;
            ASSERT_EQ(DataToolRun::run({QStringLiteral("check"), path}, &out, &err), 0)
                << err.toStdString() << (hot ? "(after a hot journal)" : "");

            readLog(logA, committed);
            readLog(logB, committed);
            const QHash<qint64, Committed> stored = storedQuotes(path);
            for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
                const auto found = stored.constFind(it.key());
                ASSERT_NE(found, stored.cend()) << "committed quote " << it.key() << " is gone";
                EXPECT_EQ(found->status, it->status) << "quote " << it.key();
                EXPECT_EQ(found->total, it->total) << "quote " << it.key();
            }
            if (HasFailure())
                return;
        }
        verified += int(committed.size());
    }
    SuiteFigures::record(QStringLiteral("crash"),
                         QStringLiteral("crash: %1 writers killed among their writes, at random moments or as a "
                                        "commit began writing the file, in %2 rounds (seed %3); %4 of the kills "
                                        "caught a commit half-written (a hot journal the "
                                        "next open rolled back), %5 writers carried on past a kill; every check "
                                        "clean, %6 committed quotes found whole")
                             .arg(kills)
                             .arg(rounds)
                             .arg(seed)
                             .arg(halfWrittenCommits)
                             .arg(carriedOn)
                             .arg(verified));
}

} // namespace
