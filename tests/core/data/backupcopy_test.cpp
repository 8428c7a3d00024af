/*
 * Writes backup copies of an open data file and checks their names, their contents and what is
 * cleared away around them. BackupCopy::write puts a copy into the Backups folder beside the file,
 * names it after the file and the given time, and then prunes the oldest. Work in progress sits in
 * hidden scratch files, so the tests look at the visible and the hidden files separately. The
 * tests pass the time in themselves, which lets them force two copies into one second or cross
 * midnight.
 */
#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/otherprocess.h"
#include "support/testdatafile.h"

#include "core/data/scratchfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Dated copies written before destructive work, the newest 20 kept.
namespace {

// Leaves out names starting with a dot, so unfinished scratch files do not show up here. The date
// in a copy's name makes name order the order of age as well.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Finds what a backup left behind or still has under way; such files start with a dot, so they
// have to be asked for.
QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

/// Opens the copy as the program would and asks the engine whether it is whole.
void expectSound(const QString &copy)
{
    // Looks at the copy before it is opened, so the answer is about the file as the backup left
    // it.
    EXPECT_TRUE(BackupCopy::whole(copy)) << copy.toStdString();
    DbError e;
    auto db = Database::open(copy, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << copy.toStdString() << ": " << e.description.toStdString();
    EXPECT_EQ(db->integrityProblems(), QString()) << copy.toStdString();
}

// An ASSERT in a helper returns from the helper alone; the calling test goes on. Empty bytes give
// an empty file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(BackupCopy, KeepsTheNewestTwentyOfThisFileAndNothingElseGoes)
{
    TestDataFile file;
    const QString folder = file.folder() + QStringLiteral("Backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    // What the folder holds besides this file's dated copies is never pruned.
    const QStringList strangers = {QStringLiteral("notes.txt"), QStringLiteral("other 2020-01-01 000000.mdb"),
                                   QStringLiteral("tlydata 2020-01-01 000000 damaged.mdb")};
    for (const QString &name : strangers) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto db = file.open();
    ASSERT_TRUE(db);
    // Ten seconds before midnight, so the 23 copies run from 23:59:50 to 00:00:12 and the newest
    // carry the next day's date. Pruning has to go by date and time together.
    const QDateTime start = Clock::at(QDate(2026, 12, 22), QTime(23, 59, 50));
    QStringList written;
    for (int i = 0; i < 23; ++i) {
        QString path;
        const DbError e = BackupCopy::write(*db, start.addSecs(i), &path);
        ASSERT_FALSE(e) << e.description.toStdString();
        written << QFileInfo(path).fileName();
    }
    EXPECT_EQ(written.first(), QStringLiteral("tlydata 2026-12-22 235950.mdb"));
    EXPECT_EQ(written.last(), QStringLiteral("tlydata 2026-12-23 000012.mdb"));
    // 23 copies less the 20 kept means that the first three are gone.
    QStringList expected = strangers + written.mid(3);
    expected.sort();
    EXPECT_EQ(files(folder), expected);
}

TEST(BackupCopy, TwoCopiesInOneSecondAreBothKeptAndOpen)
{
    TestDataFile file;
    // Marks the source so that the copies can be shown to hold its data, not merely to open.
    file.exec(QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop'"));
    auto db = file.open();
    ASSERT_TRUE(db);
    const QDateTime when = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
    QString first, second;
    ASSERT_FALSE(BackupCopy::write(*db, when, &first));
    ASSERT_FALSE(BackupCopy::write(*db, when, &second));
    // A name already taken gets a number starting at 2, and the first copy is not overwritten.
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("tlydata 2026-12-22 143005-2.mdb"));
    for (const QString &copy : {first, second}) {
        DbError e;
        auto opened = Database::open(copy, Database::Mode::Shared, &e);
        ASSERT_TRUE(opened) << e.description.toStdString();
        QVariant name;
        ASSERT_FALSE(opened->scalar(QStringLiteral("SELECT company_name FROM Admin"), {}, &name));
        EXPECT_EQ(name.toString(), QStringLiteral("Tally Shop"));
    }
}

TEST(BackupCopy, TheToolWritesACopyWhileAnotherCopyHasTheFileOpen)
{
    TestDataFile file;
    QTemporaryDir elsewhere;
    OtherProcess other(file.path());
    // Makes sure that the other process really has the file open; without that the backup would
    // prove nothing.
    ASSERT_TRUE(other.holding());
    QString out, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("backup"), file.path(), elsewhere.path()}, &out, &err), 0)
        << err.toStdString();
    // The tool prints the path of the copy on standard output, followed by a line end.
    const QString copy = out.trimmed();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(elsewhere.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("tlydata "))) << copy.toStdString();
    DbError e;
    EXPECT_TRUE(Database::open(copy, Database::Mode::Shared, &e)) << e.description.toStdString();
    // Without a folder the copy goes into Backups beside the file.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("backup"), file.path()}, &out, &err), 0) << err.toStdString();
    // Just one, as the earlier copy went to the folder named on the command line.
    EXPECT_EQ(files(file.folder() + QStringLiteral("Backups")).size(), 1);
}

TEST(BackupCopy, ABackupThatCannotBeWrittenIsReported)
{
    TestDataFile file;
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(file.folder() + QStringLiteral("Backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = file.open();
    ASSERT_TRUE(db);
    QString path;
    const DbError e = BackupCopy::write(*db, Clock::at(QDate(2026, 12, 22)), &path);
    EXPECT_TRUE(e);
    EXPECT_TRUE(e.description.contains(QStringLiteral("Backups"))) << e.description.toStdString();
    // After a failure the path stays empty, so a caller cannot mistake it for a copy.
    EXPECT_TRUE(path.isEmpty());
}

TEST(BackupCopy, CopiesMadeAtOnceInOneSecondAreAllKeptWhole)
{
    TestDataFile file;
    file.exec(QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop'"));
    constexpr int copyCount = 6;
    const QDateTime when = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
    // One slot for each thread, sized beforehand, so the threads write without a lock and the
    // checks run on the main thread after the joins.
    std::vector<QString> written(copyCount);
    std::vector<QString> failed(copyCount);
    std::atomic<int> ready{0};
    std::vector<std::thread> copies;
    for (int c = 0; c < copyCount; ++c) {
        copies.emplace_back([&, c] {
            // Each its own connection, as separate copies of the program have.
            DbError e;
            auto db = Database::open(file.path(), Database::Mode::Shared, &e);
            // Counted even when the open failed, since the others wait for the full number and
            // would spin for ever. The wait makes the writes start as close together as possible.
            ++ready;
            while (ready < copyCount)
                std::this_thread::yield();
            if (db)
                e = BackupCopy::write(*db, when, &written[std::size_t(c)]);
            failed[std::size_t(c)] = e.description;
        });
    }
    for (std::thread &t : copies)
        t.join();
    QStringList names;
    for (int c = 0; c < copyCount; ++c) {
        EXPECT_TRUE(failed[std::size_t(c)].isEmpty()) << failed[std::size_t(c)].toStdString();
        names << QFileInfo(written[std::size_t(c)]).fileName();
    }
    names.sort();
    QStringList expected{QStringLiteral("tlydata 2026-12-22 143005.mdb")};
    for (int n = 2; n <= copyCount; ++n)
        expected << QStringLiteral("tlydata 2026-12-22 143005-%1.mdb").arg(n);
    // Which thread gets which name is left open, so both lists are sorted before they are
    // compared. Sorting also moves the plain name behind the numbered ones, as a hyphen comes
    // before a dot.
    expected.sort();
    EXPECT_EQ(names, expected);
    const QString folder = file.folder() + QStringLiteral("Backups");
    for (const QString &name : names)
        expectSound(folder + u'/' + name);
    // Finished backups leave no scratch files behind.
    EXPECT_TRUE(hidden(folder).isEmpty()) << hidden(folder).join(u' ').toStdString();
}

TEST(BackupCopy, PruningCountsOnlyWholeCopies)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    const QString folder = file.folder() + QStringLiteral("Backups");
    QString path;
    // The loop counter is also the day in November, so Kept cannot go above 30 here.
    for (int day = 1; day <= BackupCopy::Kept; ++day)
        ASSERT_FALSE(BackupCopy::write(*db, Clock::at(QDate(2026, 11, day)), &path));
    // What a kill left in an earlier version, dated later than every whole copy.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QStringList broken = {QStringLiteral("tlydata 2026-12-01 000000.mdb"), QStringLiteral("tlydata 2026-12-02 000000.mdb"),
                                QStringLiteral("tlydata 2026-12-03 000000.mdb")};
    // Three ways to be broken: empty, cut off in the middle, and complete but with a journal
    // beside it. The third has the same bytes as a good copy, so the journal alone decides.
    writeFile(folder + u'/' + broken[0], {});
    writeFile(folder + u'/' + broken[1], bytes.left(bytes.size() / 2));
    writeFile(folder + u'/' + broken[2], bytes);
    writeFile(folder + u'/' + broken[2] + QStringLiteral("-journal"), QByteArray(512, 'j'));
    for (const QString &name : broken)
        EXPECT_FALSE(BackupCopy::whole(folder + u'/' + name)) << name.toStdString();

    // This makes 21 whole copies, and 1 November goes. If the broken three were counted, there
    // would be 24 and the copies of 1 to 4 November would go.
    ASSERT_FALSE(BackupCopy::write(*db, Clock::at(QDate(2026, 12, 24)), &path));
    QStringList copies = files(folder);
    for (const QString &name : broken)
        EXPECT_TRUE(copies.removeOne(name)) << name.toStdString() << " is not counted, and not removed";
    // The journal is a visible file too and would otherwise count as a twenty-first copy.
    copies.removeAll(broken[2] + QStringLiteral("-journal"));
    ASSERT_EQ(copies.size(), BackupCopy::Kept) << copies.join(u',').toStdString();
    EXPECT_EQ(copies.first(), QStringLiteral("tlydata 2026-11-02 000000.mdb"));
    EXPECT_EQ(copies.last(), QStringLiteral("tlydata 2026-12-24 000000.mdb"));
}

TEST(BackupCopy, WhatAKilledBackupLeftGoesWithTheNextAndAFailedOneRemovesOnlyItsOwn)
{
    TestDataFile file;
    const QString folder = file.folder() + QStringLiteral("Backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stale = folder + QStringLiteral("/.tlydata-backup-4242-0badf00d.tmp");
    writeFile(stale, QByteArray(4096, 'x'));
    writeFile(stale + QStringLiteral("-journal"), QByteArray(512, 'j'));
    // Another copy's backup under way stays whatever happens here.
    ScratchFile underWay;
    QString error;
    ASSERT_TRUE(underWay.make(folder, QStringLiteral("tlydata"), QStringLiteral("backup"), SideFile::of(file.path()), &error));

    auto db = file.open();
    ASSERT_TRUE(db);
    QString first;
    ASSERT_FALSE(BackupCopy::write(*db, Clock::at(QDate(2026, 12, 22)), &first));
    // The stale file and its journal are gone; the one still held is left.
    EXPECT_EQ(hidden(folder), QStringList{QFileInfo(underWay.path()).fileName()});
    // Inside a transaction the engine refuses to write the copy.
    ASSERT_FALSE(db->begin());
    // Has the same date as the first copy, so a clumsy clean-up after the failure could hit that
    // copy; the checks below show that it is still there and whole.
    QString second;
    EXPECT_TRUE(BackupCopy::write(*db, Clock::at(QDate(2026, 12, 22)), &second));
    EXPECT_FALSE(db->rollback());
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(files(folder), QStringList{QFileInfo(first).fileName()});
    EXPECT_EQ(hidden(folder), QStringList{QFileInfo(underWay.path()).fileName()});
    expectSound(first);
}

} // namespace
