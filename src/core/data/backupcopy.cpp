#include "core/data/backupcopy.h"

#include "core/data/database.h"
#include "core/data/filesync.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kStamp = QStringLiteral("yyyy-MM-dd HHmmss");

QString baseName(const QString &dataFile)
{
    return QFileInfo(QFileInfo(dataFile).canonicalFilePath()).completeBaseName();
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

DbError BackupCopy::write(Database &db, const QString &folder, const QDateTime &when, QString *written)
{
    const QString target = folder.isEmpty() ? folderFor(db.path()) : folder;
    if (!QDir().mkpath(target))
        return DbError::make(DbError::General, QStringLiteral("Could not make the backup folder '%1'.").arg(target));
    // Two copies within one second get a number after the time.
    const QString name = nameFor(db.path(), when);
    QString path = QDir(target).absoluteFilePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(target).absoluteFilePath(QFileInfo(name).completeBaseName() + QStringLiteral("-%1.mdb").arg(n));

    // The path is a bound value: the engine takes it as a file name, never as SQL.
    if (DbError e = db.execute(QStringLiteral("VACUUM INTO ?"), {path})) {
        QFile::remove(path);
        return DbError::make(e.number, QStringLiteral("Could not write the backup copy '%1': %2").arg(path, e.description));
    }
    QString error;
    if (!FileSync::syncFile(path, &error))
        return DbError::make(DbError::General, QStringLiteral("Could not write the backup copy: ") + error);
    *written = path;
    prune(target, db.path());
    return {};
}

void BackupCopy::prune(const QString &folder, const QString &dataFile)
{
    // Only the copies this class names for this data file; anything else in the
    // folder (a copy the user renamed, a damaged original kept by repair) stays.
    const QRegularExpression copy(QStringLiteral("^%1 (\\d{4}-\\d\\d-\\d\\d \\d{6})(?:-(\\d+))?\\.mdb$")
                                      .arg(QRegularExpression::escape(baseName(dataFile))));
    struct Found {
        QString stamp;
        int n;
        QString path;
    };
    std::vector<Found> found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = copy.match(name);
        if (m.hasMatch())
            found.push_back({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), dir.absoluteFilePath(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n; });
    for (std::size_t i = Kept; i < found.size(); ++i)
        QFile::remove(found[i].path);
}
