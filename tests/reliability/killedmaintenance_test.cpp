// `compact`, `backup`, `create` and `copy` killed with SIGKILL at moments spread over
// their whole run, as a crash or a power cut ends them: the data file is whole
// and unchanged (or whole and compacted, when the kill came after the new file
// took its name), every copy in Backups is whole, and after the next run no
// scratch file is left beside the data file or in Backups.
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/suitefigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr int DefaultKills = 30;
/// Quotes in the file: enough that the work, not the start of the process, fills most of a run.
constexpr int Quotes = 6000;

int kills()
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("TALLYMAN_MAINTENANCE_KILLS", &ok);
    return ok && v > 0 ? v : DefaultKills;
}

QStringList hiddenIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

/// Opens the file as the program does and asks the engine whether it is whole;
/// "" when it is.
QString problemsOf(const QString &path)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Exclusive, &e);
    return db ? db->integrityProblems() : e.description;
}

qint64 quoteCount(const QString &path)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
    QVariant n;
    if (!db || db->scalar(QStringLiteral("SELECT COUNT(*) FROM quotes"), {}, &n))
        return -1;
    return n.toLongLong();
}

struct Command {
    const char *name;
    /// The file a run writes: the data file itself, or a new one for `create`.
    bool creates = false;
    /// The kills of this command are this share of the others' (a longer run).
    int share = 1;
};

void PrintTo(const Command &c, std::ostream *os)
{
    *os << c.name;
}

class KilledMaintenance : public ::testing::TestWithParam<Command> {
protected:
    void SetUp() override
    {
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), data()}, nullptr, &err), 0) << err.toStdString();
        ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), data(), QStringLiteral("--customers"), QStringLiteral("200"),
                                    QStringLiteral("--items"), QStringLiteral("150"),
                                    QStringLiteral("--quotes"), QString::number(Quotes), QStringLiteral("--seed"),
                                    QStringLiteral("5")},
                                   nullptr, &err),
                  0)
            << err.toStdString();
        // Deleted quotes leave free pages for the compaction to give back.
        DbError e;
        auto db = Database::open(data(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->execute(QStringLiteral("DELETE FROM quotes WHERE QuoteNum % 3 = 0")));
    }
    QString folder() const { return m_dir.path(); }
    QString data() const { return m_dir.filePath(QStringLiteral("tlydata.mdb")); }
    QString made() const { return m_dir.filePath(QStringLiteral("made.mdb")); }
    QString backups() const { return m_dir.filePath(QStringLiteral("Backups")); }
    QStringList args() const
    {
        const Command &c = GetParam();
        if (c.creates && QLatin1String(c.name) == QLatin1String("copy"))
            return {QStringLiteral("copy"), data(), made()};
        if (c.creates)
            return {QStringLiteral("create"), made(), QStringLiteral("--demo")};
        return {QString::fromLatin1(c.name), data()};
    }
    /// One run to its end.
    void runToEnd() const
    {
        if (GetParam().creates)
            QFile::remove(made());
        DataToolRun run(args());
        const int code = run.finish();
        ASSERT_EQ(code, 0) << run.err().toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_P(KilledMaintenance, LeavesTheDataFileAndEveryBackupWholeAndNothingAfterTheNextRun)
{
    const Command &c = GetParam();
    const int wanted = qMax(1, kills() / c.share);
    // One run to its end: how long a run lives, so the kills fall across all of it.
    QElapsedTimer timer;
    timer.start();
    runToEnd();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 lifetime = qMax<qint64>(timer.elapsed(), 20);
    const qint64 quotes = quoteCount(data());
    ASSERT_GT(quotes, 0);

    int killed = 0, finished = 0, leftScratch = 0, replaced = 0;
    QSet<QString> checked;
    for (int round = 0; killed < wanted; ++round) {
        ASSERT_LT(round, wanted * 4) << "the runs keep ending before their kill";
        SCOPED_TRACE(QStringLiteral("%1, round %2").arg(QLatin1String(c.name)).arg(round).toStdString());
        if (c.creates)
            QFile::remove(made());
        const QByteArray before = FileDamage::hash(data());
        // Spread over the run, from its first moment to its last.
        const int delay = int(lifetime * (round % wanted) / wanted);
        DataToolRun run(args());
        if (run.waitForFinished(delay)) {
            EXPECT_EQ(run.finish(), 0) << run.err().toStdString();
            ++finished;
        } else {
            run.kill();
            ++killed;
        }

        // The data file: as it was, or (compaction) whole with every row.
        if (FileDamage::hash(data()) != before) {
            ASSERT_STREQ(c.name, "compact") << "the data file was changed";
            ++replaced;
            EXPECT_EQ(problemsOf(data()), QString());
            EXPECT_EQ(quoteCount(data()), quotes);
        }
        // A file `create` or `copy` made is whole whenever it has its name.
        if (c.creates && QFileInfo::exists(made())) {
            EXPECT_EQ(problemsOf(made()), QString()) << "a half made file took its name";
            if (QLatin1String(c.name) == QLatin1String("copy")) {
                EXPECT_EQ(quoteCount(made()), quotes) << "a copy took its name without every quote";
            }
        }
        // Every copy with a dated name is whole.
        for (const QString &name : QDir(backups()).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
            const QString copy = backups() + u'/' + name;
            EXPECT_TRUE(BackupCopy::whole(copy)) << name.toStdString();
            if (!checked.contains(name)) {
                EXPECT_EQ(problemsOf(copy), QString()) << name.toStdString();
                checked.insert(name);
            }
        }
        leftScratch += !hiddenIn(folder()).isEmpty() || !hiddenIn(backups()).isEmpty();

        // The next run clears what the kill left.
        runToEnd();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(hiddenIn(folder()), QStringList());
        EXPECT_EQ(hiddenIn(backups()), QStringList());
        QStringList beside = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        beside.removeAll(QStringLiteral("made.mdb"));
        const QStringList expected = c.creates ? QStringList{QStringLiteral("tlydata.mdb")}
                                               : QStringList{QStringLiteral("Backups"), QStringLiteral("tlydata.mdb")};
        EXPECT_EQ(beside, expected);
        if (HasFailure())
            return;
    }
    const QString figure = QStringLiteral("%1 killed: %2 kills over %3 ms runs (%4 ended first); %5 kills left scratch "
                                          "files, all cleared by the next run; %6 kills came after the new file took "
                                          "its name; the data file and every one of the %7 backup copies made always whole")
                               .arg(QLatin1String(c.name))
                               .arg(killed)
                               .arg(lifetime)
                               .arg(finished)
                               .arg(leftScratch)
                               .arg(replaced)
                               .arg(checked.size());
    SuiteFigures::record(QStringLiteral("killed-%1").arg(QLatin1String(c.name)), figure);
}

INSTANTIATE_TEST_SUITE_P(Commands, KilledMaintenance,
                         ::testing::Values(Command{"compact"}, Command{"backup"}, Command{"create", true, 5},
                                           Command{"copy", true, 3}),
                         [](const ::testing::TestParamInfo<Command> &i) { return std::string(i.param.name); });

} // namespace
