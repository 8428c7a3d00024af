#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "support/otherprocess.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

// The presence lock belongs to the data file, whatever name reaches it, and its
// lock file goes when the last copy lets go.
namespace {

QString lockOf(const TestDataFile &file)
{
    return file.folder() + QFileInfo(file.name()).completeBaseName() + QStringLiteral(".ldb");
}

TEST(PresenceLock, FollowsASymbolicLinkToTheRealFile)
{
    TestDataFile file;
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("shortcut.mdb"));
    ASSERT_TRUE(QFile::link(file.path(), link));
    const struct {
        QString held;
        QString exclusive;
    } ways[] = {{link, file.path()}, {file.path(), link}};
    for (const auto &w : ways) {
        OtherProcess other(w.held);
        ASSERT_TRUE(other.holding());
        DbError e;
        EXPECT_FALSE(Database::open(w.exclusive, Database::Mode::Exclusive, &e)) << w.exclusive.toStdString();
        EXPECT_EQ(e.number, DbError::LockRefused);
        EXPECT_TRUE(QFile::exists(lockOf(file)));
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("shortcut.ldb"))));
    }
    DbError e;
    auto db = Database::open(link, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(db->path(), link);
    EXPECT_FALSE(Database::open(file.path(), Database::Mode::Shared, &e));
}

TEST(PresenceLock, AFileWithTwoNamesIsRefused)
{
    TestDataFile file;
    const QString second = file.folder() + QStringLiteral("second.mdb");
    ASSERT_EQ(::link(QFile::encodeName(file.path()).constData(), QFile::encodeName(second).constData()), 0);
    for (const QString &name : {file.path(), second}) {
        for (const Database::Mode mode : {Database::Mode::Shared, Database::Mode::Exclusive}) {
            DbError e;
            EXPECT_FALSE(Database::open(name, mode, &e)) << name.toStdString();
            EXPECT_EQ(e.number, DbError::LockRefused);
            EXPECT_EQ(e.description, QStringLiteral("Couldn't use '%1'; it has more than one name (hard link), and "
                                                    "copies opening it by different names could not see each other.")
                                         .arg(name));
        }
    }
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("second.mdb"), file.name()}));
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_TRUE(file.open());
}

TEST(PresenceLock, TheLockFileGoesWithTheLastCopy)
{
    TestDataFile file;
    auto a = file.open();
    auto b = file.open();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(QFile::exists(lockOf(file)));
    a.reset();
    EXPECT_TRUE(QFile::exists(lockOf(file)));
    b.reset();
    EXPECT_FALSE(QFile::exists(lockOf(file)));

    auto x = file.open(Database::Mode::Exclusive);
    ASSERT_TRUE(x);
    EXPECT_TRUE(QFile::exists(lockOf(file)));
    x.reset();
    EXPECT_FALSE(QFile::exists(lockOf(file)));

    // Another process is the last to let go.
    OtherProcess other(file.path());
    ASSERT_TRUE(other.holding());
    file.open().reset();
    EXPECT_TRUE(QFile::exists(lockOf(file)));
    DbError e;
    EXPECT_FALSE(Database::open(file.path(), Database::Mode::Exclusive, &e));
    other.stop();
    EXPECT_FALSE(QFile::exists(lockOf(file)));
}

TEST(PresenceLock, NoLockFileIsLeftBesideARefusedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.mdb"));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("Dear customer,\n").repeated(100));
    text.close();
    DbError e;
    EXPECT_FALSE(Database::open(path, Database::Mode::Shared, &e));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("letter.mdb")});
}

TEST(PresenceLock, AnOpenMeetingTheLastCloseNeverHoldsARemovedFile)
{
    TestDataFile file;
    const QString lock = lockOf(file);
    std::atomic<bool> done{false};
    // Another copy opening and closing as fast as it can, removing the lock file
    // each time it is the last.
    std::thread churn([&] {
        while (!done) {
            LockFile l;
            QString ignored;
            l.acquire(lock, LockFile::Kind::Shared, SideFile::of(file.path()), &ignored);
        }
    });
    int held = 0;
    for (int i = 0; i < 200; ++i) {
        LockFile mine;
        QString error;
        if (!mine.acquire(lock, LockFile::Kind::Shared, SideFile::of(file.path()), &error))
            continue;
        ++held;
        // While this copy holds the file, nobody may have it exclusively.
        LockFile exclusive;
        EXPECT_FALSE(exclusive.acquire(lock, LockFile::Kind::Exclusive, SideFile::of(file.path()), &error)) << "round " << i;
    }
    done = true;
    churn.join();
    EXPECT_GT(held, 0);
    EXPECT_FALSE(QFile::exists(lock));
}

} // namespace
