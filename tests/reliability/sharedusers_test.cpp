// Several users of the machine sharing one data file in a group folder, as an
// office does: each copy makes the lock file, the turn file and Backups with the
// data file's group and mode, so the others are not refused; compaction and
// repair keep the file's owner, group and mode, and a user who could not keep
// them (or may not write the file) is refused before anything is replaced.
// Only root can make the users: elsewhere the tests say so and are skipped.
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"
#include "support/otheruser.h"
#include "support/suitefigures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kGroup = QStringLiteral("tallyman-share");

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

class SharedByUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make the users who share the file, and this runs as uid " << ::geteuid();
        QString why;
        ASSERT_TRUE(OtherUser::make(QStringLiteral("tallyman-a"), kGroup, true, &m_a, &why)
                    && OtherUser::make(QStringLiteral("tallyman-b"), kGroup, true, &m_b, &why)
                    && OtherUser::make(QStringLiteral("tallyman-c"), kGroup, false, &m_c, &why))
            << why.toStdString();
        const QString tool = OtherUser::shareTool(m_root.path());
        ASSERT_FALSE(tool.isEmpty());
        for (OtherUser *user : {&m_a, &m_b, &m_c})
            user->use(tool);
        const group *shared = ::getgrnam(kGroup.toLocal8Bit().constData());
        ASSERT_TRUE(shared);
        m_group = shared->gr_gid;
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
        QString err;
        // tallyman-a makes the file, with a mode that lets its group write.
        ASSERT_EQ(m_a.run({QStringLiteral("create"), data(), QStringLiteral("--demo")}, homes(), nullptr, &err), 0)
            << err.toStdString();
        share(0660);
    }
    QString folder() const { return m_root.path() + QStringLiteral("/shared"); }
    QString homes() const { return m_root.path(); }
    QString data() const { return folder() + QStringLiteral("/tlydata.mdb"); }
    /// The file belongs to tallyman-a and the shared group (not the users' own), with `mode`.
    void share(mode_t mode) const
    {
        ASSERT_EQ(::chown(QFile::encodeName(data()).constData(), m_a.uid(), m_group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(data()).constData(), mode), 0);
    }
    void expectOwnedAsShared(const QString &path, mode_t mode) const
    {
        const struct stat st = statOf(path);
        EXPECT_EQ(st.st_uid, m_a.uid()) << path.toStdString();
        EXPECT_EQ(st.st_gid, m_group) << path.toStdString();
        EXPECT_EQ(st.st_mode & 07777, mode) << path.toStdString();
    }
    QStringList hidden() const
    {
        return QDir(folder()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    QTemporaryDir m_root;
    OtherUser m_a, m_b, m_c;
    gid_t m_group = 0;
};

TEST_F(SharedByUsers, ASecondUserOpensAndWritesWhileTheFirstHasTheFileOpen)
{
    // A file every user may write in an open folder, and one the group may write
    // in the group's folder: there the folder's set-group-id bit gives the
    // engine's own journal the group too, as it must for a group that shares files.
    const struct {
        mode_t file;
        mode_t folder;
    } ways[] = {{0666, 0777}, {0660, 02770}};
    for (const auto &way : ways) {
        const mode_t mode = way.file;
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 0, m_group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), way.folder), 0);
        share(mode);
        // tallyman-a writes and holds the file; tallyman-b writes beside it.
        DataToolRun writerA({QStringLiteral("demo"), data(), QStringLiteral("--customers"), QStringLiteral("3"),
                             QStringLiteral("--quotes"), QStringLiteral("200")},
                            m_a.environment(homes()), m_a.through());
        QString err;
        EXPECT_EQ(m_b.run({QStringLiteral("demo"), data(), QStringLiteral("--customers"), QStringLiteral("3"),
                         QStringLiteral("--quotes"), QStringLiteral("200")},
                        homes(), nullptr, &err),
                  0)
            << err.toStdString();
        EXPECT_EQ(writerA.finish(), 0) << writerA.err().toStdString();
        // The side files the first copy made serve the second.
        {
            OtherProcess held(data(), m_a.environment(homes()), m_a.through());
            ASSERT_TRUE(held.holding());
            EXPECT_EQ(m_b.run({QStringLiteral("demo"), data(), QStringLiteral("--quotes"), QStringLiteral("20")}, homes(),
                            nullptr, &err),
                      0)
                << err.toStdString();
            for (const char *side : {"tlydata.ldb", "tlydata.wlk"}) {
                const struct stat st = statOf(folder() + u'/' + QLatin1String(side));
                EXPECT_EQ(st.st_gid, m_group) << side;
                EXPECT_EQ(st.st_mode & 07777, mode) << side;
            }
        }
        // Everybody may write this one: a user outside the group makes the side files for all.
        if (mode & 0002) {
            OtherProcess held(data(), m_c.environment(homes()), m_c.through());
            ASSERT_TRUE(held.holding());
            EXPECT_EQ(m_a.run({QStringLiteral("demo"), data(), QStringLiteral("--quotes"), QStringLiteral("20")}, homes(),
                            nullptr, &err),
                      0)
                << err.toStdString();
        }
        EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), data()}, nullptr, &err), 0) << err.toStdString();
        expectOwnedAsShared(data(), mode);
    }
}

TEST_F(SharedByUsers, BackupsAreMadeForTheGroup)
{
    QString out, err;
    ASSERT_EQ(m_b.run({QStringLiteral("backup"), data()}, homes(), &out, &err), 0) << err.toStdString();
    const QString first = out.trimmed();
    ASSERT_EQ(m_a.run({QStringLiteral("backup"), data()}, homes(), &out, &err), 0) << err.toStdString();
    const QString second = out.trimmed();
    const struct stat folderStat = statOf(folder() + QStringLiteral("/Backups"));
    EXPECT_EQ(folderStat.st_gid, m_group);
    EXPECT_EQ(folderStat.st_mode & 07777, mode_t(0770));
    for (const QString &copy : {first, second}) {
        const struct stat st = statOf(copy);
        EXPECT_EQ(st.st_gid, m_group) << copy.toStdString();
        EXPECT_EQ(st.st_mode & 07777, mode_t(0660)) << copy.toStdString();
    }
    // Each user can read the other's copy.
    EXPECT_EQ(m_a.run({QStringLiteral("check"), first}, homes(), nullptr, &err), 0) << err.toStdString();
    EXPECT_EQ(m_b.run({QStringLiteral("check"), second}, homes(), nullptr, &err), 0) << err.toStdString();
}

TEST_F(SharedByUsers, AUserWhoCouldNotKeepTheOwnerOrMayNotWriteIsRefusedBeforeAnythingIsReplaced)
{
    FileDamage::breakIndex(data(), QStringLiteral("ix_items_Category"));
    share(0664);
    const struct {
        const OtherUser &user;
        const char *command;
        const char *says;
    } refusals[] = {
        {m_b, "compact", "belongs to the user tallyman-a"},
        {m_b, "repair", "belongs to the user tallyman-a"},
        {m_c, "compact", "you may not write"},
        {m_c, "repair", "you may not write"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE((r.user.name() + u' ' + QLatin1String(r.command)).toStdString());
        const QByteArray before = FileDamage::hash(data());
        QString err;
        EXPECT_EQ(r.user.run({QString::fromLatin1(r.command), data()}, homes(), nullptr, &err), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(r.says))) << err.toStdString();
        EXPECT_EQ(FileDamage::hash(data()), before);
        expectOwnedAsShared(data(), 0664);
        EXPECT_EQ(hidden(), QStringList());
    }
}

TEST_F(SharedByUsers, TheOwnerAndRootCompactAndRepairKeepingOwnerGroupAndMode)
{
    QString err;
    ASSERT_EQ(m_a.run({QStringLiteral("compact"), data()}, homes(), nullptr, &err), 0) << err.toStdString();
    expectOwnedAsShared(data(), 0660);
    // Root, as an administrator would run it for the office.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("compact"), data()}, nullptr, &err), 0) << err.toStdString();
    expectOwnedAsShared(data(), 0660);
    FileDamage::breakIndex(data(), QStringLiteral("ix_items_Category"));
    share(0660);
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), data()}, nullptr, &err), 0) << err.toStdString();
    expectOwnedAsShared(data(), 0660);
    // The other user still opens the file root replaced.
    EXPECT_EQ(m_b.run({QStringLiteral("check"), data()}, homes(), nullptr, &err), 0) << err.toStdString();
    EXPECT_EQ(hidden(), QStringList());
}

} // namespace
