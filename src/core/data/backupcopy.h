#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QString>

class Database;

/// Dated copies of a data file, written before every action that destroys data:
/// `Backups/tlydata 2026-12-22 143005.mdb` beside the file. The engine writes a
/// consistent, compacted copy (VACUUM INTO) while the file stays open, into a
/// scratch file in the folder; only once it is whole and has passed the
/// engine's integrity check does it take its dated name, one no other copy has
/// (a number follows the time when copies meet in one second). The newest `Kept`
/// whole copies of each data file are kept. A server's copy is the whole business
/// copied into a new data file of that name (DataSourceCopy), beside the profile.
class BackupCopy {
public:
    static constexpr int Kept = 20;

    /// The `Backups` folder beside the real file (symbolic links followed).
    static QString folderFor(const QString &dataFile);
    /// "tlydata 2026-12-22 143005.mdb" for "tlydata.mdb" at that moment.
    static QString nameFor(const QString &dataFile, const QDateTime &when);

    /// Writes a copy of the file `db` has open into `folder` (made when missing),
    /// flushed to the disk, and keeps the newest `Kept` copies of that data file
    /// there. `written` gets the copy's path. Must run outside a transaction.
    static DbError write(Database &db, const QString &folder, const QDateTime &when, QString *written);
    /// The same into the data file's own `Backups` folder, made with the data
    /// file's group and mode; one that is a link or not a folder is refused.
    static DbError write(Database &db, const QDateTime &when, QString *written)
    {
        return write(db, QString(), when, written);
    }

    /// True when `path` holds a whole copy: a data file of ours whose size is the
    /// one its header gives, with no journal beside it.
    static bool whole(const QString &path);

private:
    static void prune(const QString &folder, const QString &dataFile);
};
