#include "core/data/compaction.h"

#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/filesync.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
void removeScratch(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}
} // namespace

QString Compaction::scratchName(const QString &realFile, const QString &purpose)
{
    const QFileInfo fi(realFile);
    QString path;
    do {
        path = fi.absolutePath() + QStringLiteral("/.%1-%2-%3.tmp")
                                       .arg(fi.completeBaseName(), purpose,
                                            QUuid::createUuid().toString(QUuid::Id128).left(12));
    } while (QFileInfo::exists(path));
    return path;
}

DbError Compaction::replaceWith(const QString &copy, const QString &realFile)
{
    // A journal the engine would play back belongs to the old contents; under the
    // new file's name it would be played into the wrong pages. One whose header the
    // engine never finished (its first byte zero) is never played back, and stays.
    QFile journal(realFile + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly) && journal.read(1) != QByteArray(1, '\0') && journal.size() > 0)
        return DbError::make(DbError::General,
                             QStringLiteral("a journal lies beside '%1', so it was left as it is").arg(realFile));
    journal.close();
    QString error;
    if (!FileSync::copyPermissions(realFile, copy, &error) || !FileSync::replace(copy, realFile, &error))
        return DbError::make(DbError::General, error);
    return {};
}

DbError Compaction::run(const QString &path, const QDateTime &now, Result *result)
{
    *result = {};
    DbError e;
    std::unique_ptr<Database> source = Database::open(path, Database::Mode::Exclusive, &e);
    if (!source)
        return e;
    const QString real = QFileInfo(path).canonicalFilePath();
    result->before = QFileInfo(real).size();
    if ((e = BackupCopy::write(*source, now, &result->backup)))
        return e;

    const QString scratch = scratchName(real, QStringLiteral("compact"));
    if ((e = source->execute(QStringLiteral("VACUUM INTO ?"), {scratch}))) {
        removeScratch(scratch);
        return e;
    }
    {
        std::unique_ptr<Database> copy = Database::open(scratch, Database::Mode::Exclusive, &e);
        if (copy)
            e = copy->execute(QStringLiteral("UPDATE Admin SET LastCompress = ?"), {Clock::toStorage(now)});
        if (copy && !e) {
            const QString problems = copy->integrityProblems();
            if (!problems.isEmpty())
                e = DbError::make(DbError::Damaged, QStringLiteral("the compact copy failed its check: ") + problems);
        }
    }
    if (!e)
        e = replaceWith(scratch, real);
    if (e) {
        removeScratch(scratch);
        return e;
    }
    result->after = QFileInfo(real).size();
    // The presence lock is let go only now, after the new file has the name.
    source.reset();
    return {};
}
