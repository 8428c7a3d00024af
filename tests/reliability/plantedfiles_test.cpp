// Things a stranger plants where a copy makes its side files: a symbolic link
// (dangling or not), a FIFO, a device, a file of another user. Each is refused
// with words that name it, never followed or waited on, and left as it was;
// nothing is made where a link points.
#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/transaction.h"
#include "support/suitefigures.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

enum class Side { LockFile, TurnFile, Backups };

struct Planted {
    const char *name;
    Side side;
    /// Plants it at `at`; `elsewhere` is a folder of the stranger's.
    std::function<void(const QString &at, const QString &elsewhere)> plant;
    /// The words the refusal must hold.
    const char *says;
    bool rootOnly = false;
};

const char *sideName(Side s)
{
    switch (s) {
    case Side::LockFile: return "tlydata.ldb";
    case Side::TurnFile: return "tlydata.wlk";
    case Side::Backups: return "Backups";
    }
    return "";
}

void link(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

void victim(const QString &elsewhere)
{
    QFile f(elsewhere + QStringLiteral("/victim.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the stranger's file");
}

const auto dangling = [](const QString &at, const QString &elsewhere) { link(elsewhere + QStringLiteral("/made-here"), at); };
const auto toAFile = [](const QString &at, const QString &elsewhere) {
    victim(elsewhere);
    link(elsewhere + QStringLiteral("/victim.txt"), at);
};
const auto toAFolder = [](const QString &at, const QString &elsewhere) { link(elsewhere, at); };
const auto fifo = [](const QString &at, const QString &) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0666), 0); };
const auto device = [](const QString &at, const QString &) {
    ASSERT_EQ(::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
};
/// A stranger is one who may not read the data file.
void keepFromOthers(const QString &at)
{
    const QString data = QFileInfo(at).absolutePath() + QStringLiteral("/tlydata.mdb");
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0600), 0);
}
const auto strangers = [](const QString &at, const QString &) {
    keepFromOthers(at);
    QFile f(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(at).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0666), 0);
};
const auto strangersFolder = [](const QString &at, const QString &) {
    keepFromOthers(at);
    ASSERT_TRUE(QDir().mkpath(at));
    ASSERT_EQ(::chown(QFile::encodeName(at).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0777), 0);
};
const auto aFile = [](const QString &at, const QString &) {
    QFile f(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
};

const Planted kPlanted[] = {
    {"LockFileDanglingLink", Side::LockFile, dangling, "symbolic link"},
    {"LockFileLinkToAFile", Side::LockFile, toAFile, "symbolic link"},
    {"LockFileFifo", Side::LockFile, fifo, "FIFO"},
    {"LockFileDevice", Side::LockFile, device, "device", true},
    {"LockFileOfAStranger", Side::LockFile, strangers, "another user", true},
    {"TurnFileDanglingLink", Side::TurnFile, dangling, "symbolic link"},
    {"TurnFileLinkToAFile", Side::TurnFile, toAFile, "symbolic link"},
    {"TurnFileFifo", Side::TurnFile, fifo, "FIFO"},
    {"TurnFileDevice", Side::TurnFile, device, "device", true},
    {"TurnFileOfAStranger", Side::TurnFile, strangers, "another user", true},
    {"BackupsDanglingLink", Side::Backups, dangling, "symbolic link"},
    {"BackupsLinkToAFolder", Side::Backups, toAFolder, "symbolic link"},
    {"BackupsFifo", Side::Backups, fifo, "FIFO"},
    {"BackupsAFile", Side::Backups, aFile, "a file, not a folder"},
    {"BackupsOfAStranger", Side::Backups, strangersFolder, "another user", true},
};

void PrintTo(const Planted &p, std::ostream *os)
{
    *os << p.name;
}

/// What a planted thing is, to see that it is left as it was.
QString describe(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("gone");
    QString d = QStringLiteral("mode %1 uid %2 size %3").arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_size);
    if (S_ISLNK(st.st_mode))
        d += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
    return d;
}

class PlantedSideFile : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedSideFile, IsRefusedByNameAndLeftAsItWas)
{
    const Planted &p = GetParam();
    if (p.rootOnly && ::geteuid() != 0)
        GTEST_SKIP() << "devices and other users' files are planted by root only";
    TestDataFile file;
    QTemporaryDir elsewhere;
    const QString at = file.folder() + QString::fromLatin1(sideName(p.side));
    p.plant(at, elsewhere.path());
    if (HasFatalFailure())
        return;
    const QString planted = describe(at);
    const QStringList strangersFiles = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray data = [&] {
        QFile f(file.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QString refusal;
    switch (p.side) {
    case Side::LockFile: {
        DbError e;
        EXPECT_FALSE(Database::open(file.path(), Database::Mode::Shared, &e));
        EXPECT_EQ(e.number, DbError::LockRefused);
        refusal = e.description;
        EXPECT_TRUE(refusal.contains(QStringLiteral("lock file"))) << refusal.toStdString();
        break;
    }
    case Side::TurnFile: {
        // Reading needs no turn; the first write is refused, and writes nothing.
        auto db = file.open();
        ASSERT_TRUE(db);
        const DbError e = Transaction::run(*db, [&] { return db->execute(QStringLiteral("UPDATE Admin SET tax = 9")); });
        EXPECT_TRUE(e);
        refusal = e.description;
        EXPECT_TRUE(refusal.contains(QStringLiteral("turn file"))) << refusal.toStdString();
        QVariant tax;
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT tax FROM Admin"), {}, &tax));
        EXPECT_EQ(tax.toInt(), 0);
        break;
    }
    case Side::Backups: {
        auto db = file.open();
        ASSERT_TRUE(db);
        QString written;
        const DbError e = BackupCopy::write(*db, Clock::at(QDate(2026, 12, 24)), &written);
        EXPECT_TRUE(e);
        EXPECT_TRUE(written.isEmpty());
        refusal = e.description;
        EXPECT_TRUE(refusal.contains(QStringLiteral("backup folder"))) << refusal.toStdString();
        break;
    }
    }
    EXPECT_TRUE(refusal.contains(QLatin1String(p.says))) << refusal.toStdString();
    EXPECT_EQ(describe(at), planted);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), strangersFiles)
        << "something was made where the link points";
    QFile v(elsewhere.path() + QStringLiteral("/victim.txt"));
    if (v.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(v.readAll(), QByteArray("the stranger's file"));
    }
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), data) << "the data file changed";

    const QMap<QString, int> n = SuiteFigures::tally(QStringLiteral("planted"), QString::fromLatin1(p.name),
                                                     HasFailure() ? QStringLiteral("failed") : QStringLiteral("refused"));
    SuiteFigures::record(QStringLiteral("planted"),
                         QStringLiteral("planted side files: %1 links, FIFOs, devices and strangers' files at the lock "
                                        "file, the turn file and Backups refused by name and left as they were%2")
                             .arg(n.value(QStringLiteral("refused")))
                             .arg(n.value(QStringLiteral("failed")) ? QStringLiteral(", %1 FAILED").arg(n.value(QStringLiteral("failed")))
                                                                    : QString()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedSideFile, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted> &i) { return std::string(i.param.name); });

} // namespace
