/*
 * Checks the move of data files and their backups from one folder to another, and the rules by
 * which AppFolder finds the help file and the data folder. The fixture fills a source folder with
 * two real data files and one backup for each, while the target folder does not exist yet. One
 * test moves everything; the other blocks both files, each for its own reason, and checks that
 * nothing was lost on either side.
 */
#include "core/app/appfolder.h"
#include "core/app/datafilemove.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "support/otherprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DataFileMoveTest : public ::testing::Test {
protected:
    // The data files are real databases because a test opens one after the move. The backups are a
    // few plain bytes, since only their names and places are checked. One extension is in capitals
    // to show that such files are found too.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(from() + QStringLiteral("Backups")));
        ASSERT_FALSE(Schema::create(from() + QStringLiteral("tlydata.mdb")));
        ASSERT_FALSE(Schema::create(from() + QStringLiteral("Other.MDB")));
        write(from() + QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb"), "copy");
        write(from() + QStringLiteral("Backups/Other 2026-12-22 143005.mdb"), "other copy");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        // A failed ASSERT here returns from write() alone, not from the test that called it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString from() const { return m_from.path() + u'/'; }
    // SetUp does not make this folder, so a test can see that the move creates it.
    QString to() const { return m_to.path() + QStringLiteral("/Tallyman/"); }

    QTemporaryDir m_from;
    QTemporaryDir m_to;
};

TEST_F(DataFileMoveTest, MovesEveryDataFileWithItsBackupsIntoAFolderMadeForThem)
{
    const QList<DataFileMove::Outcome> done = DataFileMove::moveAll(from(), to());
    ASSERT_EQ(done.size(), 2);
    for (const DataFileMove::Outcome &o : done)
        EXPECT_EQ(o.result, DataFileMove::Result::Moved) << o.name.toStdString() << o.error.toStdString();
    // The list comes in name order, Other.MDB first, and keeps each name's own case.
    EXPECT_EQ(AppFolder::dataFiles(to()), (QStringList{QStringLiteral("Other.MDB"), QStringLiteral("tlydata.mdb")}));
    EXPECT_TRUE(AppFolder::dataFiles(from()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(to() + QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb")));
    EXPECT_FALSE(QFileInfo::exists(from() + QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb")));
    // The moved file is whole: it opens as a data file of ours, its lock file beside it.
    DbError e;
    auto db = Database::open(to() + QStringLiteral("tlydata.mdb"), Database::Mode::Shared, &e);
    EXPECT_TRUE(db) << e.description.toStdString();
    // Checked while db is still open, when a lock file may exist, so it must not turn up in the
    // old folder.
    EXPECT_FALSE(QFileInfo::exists(from() + QStringLiteral("tlydata.ldb")));
}

TEST_F(DataFileMoveTest, AFileOfTheSameNameThereOrACopyUsingTheFileKeepsItWhereItIs)
{
    ASSERT_TRUE(QDir().mkpath(to()));
    // QFile makes no folders, so the target has to exist before this write.
    write(to() + QStringLiteral("Other.MDB"), "theirs");
    // Has to live until after moveAll(), as it is what keeps the file in use.
    OtherProcess other(from() + QStringLiteral("tlydata.mdb"));
    ASSERT_TRUE(other.holding());

    const QList<DataFileMove::Outcome> done = DataFileMove::moveAll(from(), to());
    // Each file gets its own outcome, in name order: the refusal of Other.MDB does not stop
    // tlydata.mdb from being tried and reported.
    ASSERT_EQ(done.size(), 2);
    EXPECT_EQ(done[0].name, QStringLiteral("Other.MDB"));
    EXPECT_EQ(done[0].result, DataFileMove::Result::NameTaken);
    EXPECT_EQ(done[1].name, QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(done[1].result, DataFileMove::Result::InUse);
    EXPECT_EQ(AppFolder::dataFiles(from()), (QStringList{QStringLiteral("Other.MDB"), QStringLiteral("tlydata.mdb")}));
    // Reading the target's file back shows that it was not overwritten.
    QFile theirs(to() + QStringLiteral("Other.MDB"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("theirs"));
    // A backup stays with its data file: when the file is refused, its copies are not moved
    // either.
    EXPECT_TRUE(QFileInfo::exists(from() + QStringLiteral("Backups/Other 2026-12-22 143005.mdb")));
}

TEST(AppFolderTest, TheHelpFileIsBesideTheProgramInABuildAndInShareTallymanWhenInstalled)
{
    QTemporaryDir root;
    const QString bin = root.path() + QStringLiteral("/bin/");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/share/tallyman")));
    QFile installed(root.path() + QStringLiteral("/share/tallyman/Tlyhelp.html"));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // Nothing lies in bin yet, so the search goes on to share/tallyman next to it. The paths are
    // compared as text, so the result must not contain "..".
    EXPECT_EQ(AppFolder::helpFile(bin), root.path() + QStringLiteral("/share/tallyman/Tlyhelp.html"));
    QFile beside(bin + QStringLiteral("Tlyhelp.html"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // Now both files exist, and the one beside the program wins.
    EXPECT_EQ(AppFolder::helpFile(bin), bin + QStringLiteral("Tlyhelp.html"));
}

TEST(AppFolderTest, TallymanFolderOverridesTheUsersDataFolder)
{
    // The environment belongs to the whole process, so the old value is put back at the end for
    // later tests. The checks between are EXPECT, not ASSERT, so that a failure cannot skip that
    // step.
    const QByteArray saved = qgetenv("TALLYMAN_FOLDER");
    qputenv("TALLYMAN_FOLDER", "/srv/shop");
    // The variable wins over the folder passed in, and the missing slash is added so that file
    // names can be appended directly.
    EXPECT_EQ(AppFolder::dataFolder(QStringLiteral("/home/x/old")), QStringLiteral("/srv/shop/"));
    qunsetenv("TALLYMAN_FOLDER");
    EXPECT_EQ(AppFolder::dataFolder(QStringLiteral("/home/x/old")), QStringLiteral("/home/x/old/"));
    EXPECT_TRUE(AppFolder::dataFolder().endsWith(u'/'));
    if (!saved.isEmpty())
        qputenv("TALLYMAN_FOLDER", saved);
}

} // namespace
