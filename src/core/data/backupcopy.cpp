#include "core/data/backupcopy.h"

#include "core/data/database.h"
#include "core/data/datasourcecopy.h"
#include "core/data/filesync.h"
#include "core/data/scratchfile.h"
#include "core/data/sidefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <sys/stat.h>

namespace {
const QString kStamp = QStringLiteral("yyyy-MM-dd HHmmss");
/// How many numbers after one time are tried before a backup gives up.
constexpr int NamesPerSecond = 1000;

QString baseName(const QString &dataFile)
{
    return QFileInfo(QFileInfo(dataFile).canonicalFilePath()).completeBaseName();
}

DbError failure(const QString &why)
{
    return DbError::make(DbError::General, QStringLiteral("Could not write the backup copy: ") + why);
}

/// The engine's verdict on a finished copy, read through a connection of its own.
QString problemsOf(const QString &copy)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(copy, Database::Mode::Exclusive, &e);
    return db ? db->integrityProblems() : e.description;
}
} // namespace

QString BackupCopy::folderFor(const QString &dataFile)
{
    return QFileInfo(QFileInfo(dataFile).canonicalFilePath()).absolutePath() + QStringLiteral("/Backups");
}

QString BackupCopy::nameFor(const QString &dataFile, const QDateTime &when)
{
    return baseName(dataFile) + u' ' + when.toString(kStamp) + QStringLiteral(".mdb");
}

bool BackupCopy::whole(const QString &path)
{
    QFile f(path);
    if (QFileInfo::exists(path + QStringLiteral("-journal")) || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    const auto at = [&header](int offset) { return reinterpret_cast<const uchar *>(header.constData()) + offset; };
    const quint32 pageSize = qFromBigEndian<quint16>(at(16)) == 1 ? 65536 : qFromBigEndian<quint16>(at(16));
    const quint32 pages = qFromBigEndian<quint32>(at(28));
    // The page count holds only when the header was written by the same change as it.
    const bool countValid = qFromBigEndian<quint32>(at(24)) == qFromBigEndian<quint32>(at(92));
    return countValid && pages > 0 && f.size() == qint64(pages) * pageSize
        && qFromBigEndian<qint32>(at(68)) == Database::ApplicationId;
}

namespace {
/// The dated name in `folder`, or its `n`th number after the time (from 2).
QString numbered(const QString &folder, const QString &dated, int n)
{
    const QString name = n < 2 ? dated : QFileInfo(dated).completeBaseName() + QStringLiteral("-%1.mdb").arg(n);
    return QDir(folder).absoluteFilePath(name);
}

/// A file's copy: the engine writes it into a scratch file, which must pass the
/// engine's check before it takes the dated name.
DbError copyFile(Database &db, const QString &folder, const QString &base, const SideFile::Model &model,
                 const QString &dated, QString *written)
{
    ScratchFile scratch;
    QString error;
    if (!scratch.make(folder, base, QStringLiteral("backup"), model, &error))
        return failure(error);
    // The path is a bound value: the engine takes it as a file name, never as SQL.
    if (DbError e = db.execute(QStringLiteral("VACUUM INTO ?"), {scratch.path()}))
        return DbError::make(e.number, QStringLiteral("Could not write the backup copy into '%1': %2").arg(folder, e.description));
    if (const QString problems = problemsOf(scratch.path()); !problems.isEmpty())
        return failure(QStringLiteral("it failed its check: ") + problems);
    ::chmod(QFile::encodeName(scratch.path()).constData(), model.mode);

    // The dated name, or the first number after it that no copy has taken.
    for (int n = 1;; ++n) {
        const QString path = numbered(folder, dated, n);
        bool taken = false;
        if (FileSync::placeNew(scratch.path(), path, &taken, &error)) {
            scratch.placed();
            *written = path;
            return {};
        }
        if (!taken || n > NamesPerSecond)
            return failure(error);
    }
}

/// A server's copy: the whole business copied into a new data file under the dated
/// name, counted and totalled against the server's.
DbError copyServer(Database &db, const QString &folder, const QString &base, const QString &dated, QString *written)
{
    for (int n = 1;; ++n) {
        const QString path = numbered(folder, dated, n);
        const DataSourceCopy::Outcome copied = DataSourceCopy::run(db, path, base);
        if (!copied) {
            *written = path;
            return {};
        }
        if (copied.result == DataSourceCopy::Result::Mismatch)
            return failure(QStringLiteral("it differs from the server's data (%1)").arg(copied.error.description));
        if (copied.result != DataSourceCopy::Result::TargetExists)
            return DbError::make(copied.error.number, QStringLiteral("Could not write the backup copy into '%1': %2")
                                                          .arg(folder, copied.error.description));
        if (n > NamesPerSecond)
            return failure(QStringLiteral("every name for this moment is taken"));
    }
}
} // namespace

DbError BackupCopy::write(Database &db, const QString &folder, const QDateTime &when, QString *written)
{
    written->clear();
    const QString real = QFileInfo(db.path()).canonicalFilePath();
    const SideFile::Model model = SideFile::of(real);
    QString error;
    const QString target = folder.isEmpty() ? folderFor(real) : QFileInfo(folder).absoluteFilePath();
    // A folder the user named is theirs; the one beside the data file is ours.
    bool made = folder.isEmpty() ? SideFile::makeFolder(target, model, &error) : QDir().mkpath(target);
    if (!made && error.isEmpty())
        error = QStringLiteral("it cannot be made");
    if (!made)
        return DbError::make(DbError::General, QStringLiteral("Could not make the backup folder '%1': %2").arg(target, error));
    const QString base = baseName(real);
    // What a backup killed on its way left here goes first.
    ScratchFile::removeStale(target, base);
    const QString dated = nameFor(real, when);
    if (DbError e = db.isServer() ? copyServer(db, target, base, dated, written) : copyFile(db, target, base, model, dated, written))
        return e;
    prune(target, real);
    return {};
}

void BackupCopy::prune(const QString &folder, const QString &dataFile)
{
    // Only the whole copies this class names for this data file; anything else in
    // the folder (a copy the user renamed, a damaged original kept by repair, what
    // an earlier version left half written) stays, and is not counted.
    const QRegularExpression copy(QStringLiteral("^%1 (\\d{4}-\\d\\d-\\d\\d \\d{6})(?:-(\\d+))?\\.mdb$")
                                      .arg(QRegularExpression::escape(baseName(dataFile))));
    struct Found {
        QString stamp;
        int n;
        QString path;
    };
    std::vector<Found> found;
    const QDir dir(folder);
    // A link named like a copy is nobody's copy.
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = copy.match(name);
        if (m.hasMatch() && whole(dir.absoluteFilePath(name)))
            found.push_back({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), dir.absoluteFilePath(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n; });
    for (std::size_t i = Kept; i < found.size(); ++i)
        QFile::remove(found[i].path);
}
