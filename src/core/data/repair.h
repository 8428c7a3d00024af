#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

/// Repairs a closed data file, held alone for the whole run. A sound file has its
/// indexes rebuilt (after a backup copy). A damaged one has every readable row of
/// every table copied into a fresh file made by the schema writer; the fresh file
/// must pass the integrity check before it replaces the data file by an atomic
/// rename, and the damaged original is kept in the `Backups` folder. A failure
/// leaves the data file as it was.
class Repair {
public:
    struct Table {
        QString label;       ///< "Customers", "quotes", ...
        qint64 recovered = 0;
        qint64 total = -1;   ///< rows the file held, -1 when no index could tell
    };
    struct Report {
        bool wasSound = false;
        QString backup;      ///< the backup copy, or the kept damaged original
        QList<Table> tables;
        /// What the user is told: "Customers 1,203 of 1,204, quotes 40,118 of
        /// 40,120, ... recovered." and where the damaged file went.
        QString text() const;
    };

    static DbError run(const QString &path, const QDateTime &now, Report *report);

private:
    static DbError salvage(Database &source, Database &fresh, Report *report);
    static DbError salvageTable(Database &source, Database &fresh, const QString &table, Table *counts);
    static qint64 indexedCount(Database &source, const QString &table);
    static DbError completeRows(Database &fresh);
};
