#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/otherprocess.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Dated copies written before destructive work, the newest 20 kept.
namespace {

QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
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
    QStringList expected = strangers + written.mid(3);
    expected.sort();
    EXPECT_EQ(files(folder), expected);
}

TEST(BackupCopy, TwoCopiesInOneSecondAreBothKeptAndOpen)
{
    TestDataFile file;
    file.exec(QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop'"));
    auto db = file.open();
    ASSERT_TRUE(db);
    const QDateTime when = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
    QString first, second;
    ASSERT_FALSE(BackupCopy::write(*db, when, &first));
    ASSERT_FALSE(BackupCopy::write(*db, when, &second));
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
    ASSERT_TRUE(other.holding());
    QString out, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("backup"), file.path(), elsewhere.path()}, &out, &err), 0)
        << err.toStdString();
    const QString copy = out.trimmed();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(elsewhere.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("tlydata "))) << copy.toStdString();
    DbError e;
    EXPECT_TRUE(Database::open(copy, Database::Mode::Shared, &e)) << e.description.toStdString();
    // Without a folder the copy goes into Backups beside the file.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("backup"), file.path()}, &out, &err), 0) << err.toStdString();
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
    EXPECT_TRUE(path.isEmpty());
}

} // namespace
