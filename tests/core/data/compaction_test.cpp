/*
 * Compacts a data file and checks the result or, where it cannot be done, that the file is
 * unchanged. Compaction::run takes a path and opens the file itself, so the fixture closes its own
 * connections before a call. Hashes taken before and after show that a refusal or a failed write
 * changed nothing, while a success shows in the size, the backup and the LastCompress date. Some
 * tests go through the command line tool to see its exit code and message too.
 */
#include "core/common/clock.h"
#include "core/data/compaction.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Compaction on the closed file: a compact copy checked and renamed into place,
// or the data file left byte for byte as it was.
namespace {

class CompactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path(), QStringLiteral("--demo")}, nullptr, &err), 0)
            << err.toStdString();
        // Deleted quotes leave free pages for the compaction to give back.
        auto db = open();
        ASSERT_TRUE(db);
        // Removes the even-numbered quotes; the count of the rest is kept to show later that
        // compaction lost none.
        ASSERT_FALSE(db->execute(QStringLiteral("DELETE FROM quotes WHERE QuoteNum % 2 = 0")));
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM quotes"), {}, &m_quotes));
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tlydata.mdb")); }
    // The file is opened for this caller alone and closed when the returned pointer goes, so keep
    // no such pointer across a call to Compaction::run.
    std::unique_ptr<Database> open() const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        EXPECT_TRUE(db) << e.description.toStdString();
        return db;
    }
    // Opens and closes the file within the call, which makes it usable between runs.
    QVariant value(const QString &sql) const
    {
        auto db = open();
        QVariant v;
        if (db) {
            EXPECT_FALSE(db->scalar(sql, {}, &v));
        }
        return v;
    }
    /// What the folder holds besides the backups.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A folder that was never made gives an empty list as well, so an empty result means that
    // there is no backup either way.
    QStringList backups() const
    {
        return QDir(m_dir.filePath(QStringLiteral("Backups"))).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    QVariant m_quotes;
    const QDateTime m_now = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
};

TEST_F(CompactionTest, ReplacesTheFileWithASmallerSoundCopyAndRecordsTheDate)
{
    Compaction::Result result;
    const DbError e = Compaction::run(path(), m_now, &result);
    ASSERT_FALSE(e) << e.description.toStdString();

    EXPECT_LT(result.after, result.before);
    // The size reported has to be that of the file now in place, not of some copy.
    EXPECT_EQ(QFileInfo(path()).size(), result.after);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("tlydata.mdb")});  // no copy, lock or journal left
    EXPECT_EQ(backups(), QStringList{QStringLiteral("tlydata 2026-12-22 143005.mdb")});
    EXPECT_EQ(result.backup, m_dir.filePath(QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb")));
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->integrityProblems(), QString());
    QVariant v;
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT LastCompress FROM Admin"), {}, &v));
    EXPECT_EQ(v.toString(), QStringLiteral("2026-12-22 14:30:05"));
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM quotes"), {}, &v));
    EXPECT_EQ(v, m_quotes);
}

TEST_F(CompactionTest, ASecondCopyHoldingTheFileRefusesItAndNamesTheReason)
{
    const QByteArray before = FileDamage::hash(path());
    OtherProcess other(path());
    // Waits until the other process really has the file, since the refusal depends on it.
    ASSERT_TRUE(other.holding());

    Compaction::Result result;
    const DbError e = Compaction::run(path(), m_now, &result);
    EXPECT_EQ(e.number, DbError::LockRefused);
    EXPECT_TRUE(e.description.contains(QStringLiteral("in use"))) << e.description.toStdString();
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("compact"), path()}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("in use"))) << err.toStdString();
    other.stop();
    EXPECT_EQ(FileDamage::hash(path()), before);
    // The refusal leaves no backup behind either.
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(CompactionTest, AFullDiskKeepsTheOriginalByteForByte)
{
    const QByteArray before = FileDamage::hash(path());
    // The tool runs with a file size limit far below the copy's size, as on a full disk.
    const qint64 blocks = QFileInfo(path()).size() / 1024 / 4;
    QProcess p;
    // Going over the limit would normally kill the process with a signal. With the signal ignored,
    // which carries over exec, the write fails with an error instead, as on a full disk, and the
    // tool can clean up. The tool and the file follow the script as $0 and $1, so their paths need
    // no quoting.
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                     QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" compact \"$1\"").arg(blocks),
                                     QStringLiteral(TALLYMAN_DATA_TOOL), path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Ended by itself and not by the signal, so exit code 1 is the tool's own answer.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_FALSE(p.readAllStandardError().isEmpty());

    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("tlydata.mdb")});
    EXPECT_TRUE(backups().isEmpty());
    // The date is still unset, so a compaction that failed is not recorded as done.
    EXPECT_TRUE(value(QStringLiteral("SELECT LastCompress FROM Admin")).isNull());
}

TEST_F(CompactionTest, AJournalBesideTheFileIsLeftUntouched)
{
    // A journal whose header the engine never finished (a crash before its first
    // flush) is never played back; it stays beside the file, as it was.
    const QString journal = FileDamage::journal(path());
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(12, '\0') + QByteArray(4084, 'j'));
    }
    const QByteArray journalBefore = FileDamage::hash(journal);

    Compaction::Result result;
    const DbError e = Compaction::run(path(), m_now, &result);
    ASSERT_FALSE(e) << e.description.toStdString();
    // Compared before the value is read further down, because that opens the data file again.
    EXPECT_EQ(FileDamage::hash(journal), journalBefore);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("tlydata.mdb"), QStringLiteral("tlydata.mdb-journal")}));
    EXPECT_EQ(value(QStringLiteral("SELECT LastCompress FROM Admin")).toString(), QStringLiteral("2026-12-22 14:30:05"));
}

TEST_F(CompactionTest, TheReplacedFileKeepsItsPermissionsAndIsReachedThroughALink)
{
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::WriteGroup));
    // A second name for the same file, and the one handed to the compaction.
    const QString link = m_dir.filePath(QStringLiteral("shop.mdb"));
    ASSERT_TRUE(QFile::link(path(), link));

    Compaction::Result result;
    const DbError e = Compaction::run(link, m_now, &result);
    ASSERT_FALSE(e) << e.description.toStdString();
    // Renaming the new copy over the link would turn it into a plain file and leave the real one
    // uncompacted, so the link has to be followed first.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Limits the comparison to group and others: the group keeps its write access and others gain
    // none, whatever the new copy was created with.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(path()).permissions() & others, QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    EXPECT_EQ(value(QStringLiteral("SELECT LastCompress FROM Admin")).toString(), QStringLiteral("2026-12-22 14:30:05"));
}

} // namespace
