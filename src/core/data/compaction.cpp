/*
 * Backs up a data source and then shrinks it, by one of two paths chosen once the source is open.
 * A server tidies its own tables in place; a data file is rewritten into a scratch file that then
 * takes its name. The steps run in a fixed order and the first error ends the run, so neither path
 * changes stored rows before the backup is written.
 */
#include "core/data/compaction.h"

#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/datasourcecopy.h"
#include "core/data/filereplacement.h"
#include "core/data/scratchfile.h"

#include <QFileInfo>

namespace {
/// On a server: the backup copy, then the server gives back the room of dead rows
/// and renews its statistics, outside any transaction.
DbError compactServer(Database &db, const QDateTime &now, Compaction::Result *result)
{
    const QString size = QStringLiteral("SELECT pg_database_size(current_database())");
    QVariant bytes;
    if (DbError e = db.scalar(size, {}, &bytes))
        return e;
    result->before = bytes.toLongLong();
    if (DbError e = BackupCopy::write(db, now, &result->backup))
        return e;
    // Comes after the backup, which therefore still holds the previous date.
    if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET LastCompress = ?"), {Clock::toStorage(now)}))
        return e;
    // The business's own tables: the role owns them, not the server's catalogue.
    if (DbError e = db.execute(QStringLiteral("VACUUM (ANALYZE) ") + DataSourceCopy::tables().join(QStringLiteral(", "))))
        return e;
    // If this second reading fails, `after` becomes 0, because scalar() clears `bytes` before it
    // queries.
    DbError e = db.scalar(size, {}, &bytes);
    result->after = bytes.toLongLong();
    return e;
}
} // namespace

DbError Compaction::run(const QString &path, const QDateTime &now, Result *result)
{
    *result = {};
    DbError e;
    std::unique_ptr<Database> source = Database::open(path, Database::Mode::Exclusive, &e);
    if (!source)
        return e;
    if (source->isServer())
        return compactServer(*source, now, result);
    // With links resolved, the size, the scratch folder and the rename all concern the file itself
    // and not a link to it.
    const QString real = QFileInfo(path).canonicalFilePath();
    if ((e = FileReplacement::mayReplace(real)))
        return e;
    result->before = QFileInfo(real).size();
    if ((e = BackupCopy::write(*source, now, &result->backup)))
        return e;

    ScratchFile scratch;
    QString error;
    if (!scratch.make(QFileInfo(real).absolutePath(), QFileInfo(real).completeBaseName(), QStringLiteral("compact"),
                      SideFile::of(real), &error))
        return DbError::make(DbError::General, error);
    if ((e = source->execute(QStringLiteral("VACUUM INTO ?"), {scratch.path()})))
        return e;
    {
        // The enclosing block closes this connection before the scratch file is renamed.
        std::unique_ptr<Database> copy = Database::open(scratch.path(), Database::Mode::Exclusive, &e);
        if (copy)
            e = copy->execute(QStringLiteral("UPDATE Admin SET LastCompress = ?"), {Clock::toStorage(now)});
        // Checked after the update, so the check covers the file exactly as it will be placed.
        if (copy && !e) {
            const QString problems = copy->integrityProblems();
            if (!problems.isEmpty())
                e = DbError::make(DbError::Damaged, QStringLiteral("the compact copy failed its check: ") + problems);
        }
    }
    if (!e)
        e = FileReplacement::replace(scratch.path(), real);
    if (e)
        return e;
    scratch.placed();
    result->after = QFileInfo(real).size();
    // The presence lock is let go only now, after the new file has the name.
    source.reset();
    return {};
}
