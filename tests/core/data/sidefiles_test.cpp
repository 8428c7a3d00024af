// The files a copy makes beside a data file follow the data file's group and
// mode, so every user sharing it can use them; scratch files a killed copy left
// go with the next open, and those a running copy holds stay.
#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/compaction.h"
#include "core/data/database.h"
#include "core/data/repair.h"
#include "core/data/scratchfile.h"
#include "core/data/transaction.h"
#include "support/filedamage.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

/// A group the side files can be given that differs from the one new files get:
/// any group for root, otherwise one of this user's other groups (or its own).
gid_t otherGroup()
{
    if (::geteuid() == 0)
        return 100;
    std::vector<gid_t> groups(64);
    const int n = ::getgroups(int(groups.size()), groups.data());
    for (int i = 0; i < n; ++i) {
        if (groups[std::size_t(i)] != ::getegid())
            return groups[std::size_t(i)];
    }
    return ::getegid();
}

TEST(SideFiles, FollowTheDataFilesGroupAndMode)
{
    // The folder gets search rights wherever the file may be read.
    const struct {
        mode_t file;
        mode_t folder;
    } modes[] = {{0660, 0770}, {0666, 0777}, {0640, 0750}, {0600, 0700}, {0664, 0775}};
    const gid_t group = otherGroup();
    for (const auto &m : modes) {
        SCOPED_TRACE(QString::number(m.file, 8).toStdString());
        TestDataFile file;
        const QByteArray data = QFile::encodeName(file.path());
        ASSERT_EQ(::chown(data.constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(data.constData(), m.file), 0);
        QString copy;
        {
            auto db = file.open();
            ASSERT_TRUE(db);
            // The turn file is made by the first write.
            ASSERT_FALSE(Transaction::run(*db, [&] { return db->execute(QStringLiteral("UPDATE Admin SET tax = 5")); }));
            ASSERT_FALSE(BackupCopy::write(*db, Clock::at(QDate(2026, 12, 24)), &copy));
            for (const QString &side : {file.folder() + QStringLiteral("tlydata.ldb"), file.folder() + QStringLiteral("tlydata.wlk"), copy}) {
                const struct stat st = statOf(side);
                EXPECT_EQ(st.st_mode & 07777, m.file) << side.toStdString();
                EXPECT_EQ(st.st_gid, group) << side.toStdString();
            }
        }
        const struct stat folder = statOf(file.folder() + QStringLiteral("Backups"));
        EXPECT_TRUE(S_ISDIR(folder.st_mode));
        EXPECT_EQ(folder.st_mode & 07777, m.folder);
        EXPECT_EQ(folder.st_gid, group);
    }
}

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void plant(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("left by a killed copy");
}

TEST(ScratchFiles, ThoseNoRunningCopyHoldsGoWithTheNextOpen)
{
    TestDataFile file;
    const QString stale = file.folder() + QStringLiteral(".tlydata-compact-4242-0badf00d.tmp");
    for (const QString &p : {stale, stale + QStringLiteral("-journal"), file.folder() + QStringLiteral(".tlydata-compact-4242-0badf00d.ldb"),
                             file.folder() + QStringLiteral(".tlydata-create-17-12345678.tmp"),
                             // What was to become the lock file of a scratch file.
                             file.folder() + QStringLiteral("..tlydata-compact-4242-0badf00d-side-4242-12345678.tmp"),
                             // Not this program's scratch files, or another data file's: they stay.
                             file.folder() + QStringLiteral(".tlydata-notes.tmp"),
                             file.folder() + QStringLiteral(".other-compact-4242-0badf00d.tmp")})
        plant(p);
    // A Backups folder a killed copy was making.
    ASSERT_TRUE(QDir().mkpath(file.folder() + QStringLiteral(".Backups-folder-4242-0badf00d.tmp")));
    ScratchFile held;
    QString error;
    ASSERT_TRUE(held.make(file.folder(), QStringLiteral("tlydata"), QStringLiteral("repair"), SideFile::of(file.path()), &error))
        << error.toStdString();
    {
        auto db = file.open();
        ASSERT_TRUE(db);
    }
    EXPECT_EQ(hidden(file.folder()), (QStringList{QStringLiteral(".other-compact-4242-0badf00d.tmp"),
                                                  QStringLiteral(".tlydata-notes.tmp"), QFileInfo(held.path()).fileName()}));
    EXPECT_FALSE(QFileInfo::exists(file.folder() + QStringLiteral(".Backups-folder-4242-0badf00d.tmp")));
    // Its copy gone without a word (as a kill ends it): the next open clears it too.
    held.placed();
    {
        auto db = file.open();
        ASSERT_TRUE(db);
    }
    EXPECT_EQ(hidden(file.folder()),
              (QStringList{QStringLiteral(".other-compact-4242-0badf00d.tmp"), QStringLiteral(".tlydata-notes.tmp")}));
}

TEST(ScratchFiles, TwoMadeAtOnceNeverShareAName)
{
    TestDataFile file;
    std::vector<std::unique_ptr<ScratchFile>> made;
    QStringList names;
    for (int i = 0; i < 50; ++i) {
        made.push_back(std::make_unique<ScratchFile>());
        QString error;
        ASSERT_TRUE(made.back()->make(file.folder(), QStringLiteral("tlydata"), QStringLiteral("backup"),
                                      SideFile::of(file.path()), &error));
        names << made.back()->path();
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 50);
    made.clear();
    EXPECT_TRUE(hidden(file.folder()).isEmpty()) << hidden(file.folder()).join(u' ').toStdString();
}

// Compaction and repair put a new file in the data file's place: it keeps the
// data file's owner, group and mode, so the users who shared it still can.
TEST(SideFiles, ANewFileInTheDataFilesPlaceKeepsItsOwnerGroupAndMode)
{
    // Root runs it for a file of another user, as an administrator would.
    const uid_t owner = ::geteuid() == 0 ? 1 : ::geteuid();
    const gid_t group = otherGroup();
    const struct {
        const char *name;
        std::function<DbError(const QString &)> run;
    } replacements[] = {
        {"compaction", [](const QString &p) {
             Compaction::Result r;
             return Compaction::run(p, Clock::at(QDate(2026, 12, 24)), &r);
         }},
        {"repair", [](const QString &p) {
             FileDamage::breakIndex(p, QStringLiteral("ix_items_Category"));
             Repair::Report r;
             const DbError e = Repair::run(p, Clock::at(QDate(2026, 12, 24)), {}, &r);
             EXPECT_FALSE(r.wasSound) << "the repair replaced nothing";
             return e;
         }},
    };
    for (const auto &r : replacements) {
        SCOPED_TRACE(r.name);
        TestDataFile file;
        const QByteArray data = QFile::encodeName(file.path());
        ASSERT_EQ(::chown(data.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(data.constData(), 0660), 0);
        const ino_t before = statOf(file.path()).st_ino;
        const DbError e = r.run(file.path());
        ASSERT_FALSE(e) << e.description.toStdString();
        const struct stat after = statOf(file.path());
        EXPECT_NE(after.st_ino, before) << "the file was not replaced";
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, mode_t(0660));
    }
}

} // namespace
