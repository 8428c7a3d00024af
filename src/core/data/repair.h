#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class RowRecovery;

/// Repairs a closed data file, held alone for the whole run. A sound file has its
/// indexes rebuilt (after a backup copy). A damaged one has every row that can still
/// be read from its pages (RowRecovery) copied, table by table, into a fresh file made
/// by the schema writer; the fresh file must pass the integrity check before it
/// replaces the data file by an atomic rename, and the damaged original is kept in the
/// `Backups` folder. A copy that would lose most of a table, or an unknown part of it,
/// replaces the data file only when the caller accepts the loss. A failure or a loss
/// not accepted leaves the data file as it was. On a server, after the backup copy,
/// each table's indexes are rebuilt and the consistency check runs.
class Repair {
public:
    struct Table {
        QString label;       ///< "Customers", "quotes", ...
        qint64 recovered = 0;
        qint64 total = -1;   ///< rows the file held, -1 when nothing could tell
        qint64 fromIndex = 0; ///< of the recovered, rows rebuilt from an index
        /// The rows that could not be read, as the user knows them: "quote numbers
        /// 4,001 to 4,118", "item number 'W-100'"; empty when none or unknown.
        QString lost;
        /// More than half of the rows lost, or nothing can tell how many.
        bool lostMost() const { return total < 0 || recovered * 2 < total; }
    };
    struct Report {
        bool wasSound = false;
        /// A server's repair: indexes rebuilt and the figures checked (see findings).
        bool onServer = false;
        /// The loss was not accepted: the data file was left as it is.
        bool declined = false;
        QString backup;      ///< the backup copy, or the kept damaged original
        /// What the consistency check found after a server's repair; empty when clean.
        QStringList findings;
        QList<Table> tables;
        /// The copy would lose most of a table (or an unknown part): ask first.
        bool needsConsent() const;
        /// What the user is told afterwards: "Customers 1,203 of 1,204, quotes 40,118
        /// of 40,120, ... recovered." with what could not be read and where the damaged
        /// file went.
        QString text() const;
        /// What such a copy would lose, in one sentence: "Repair could read only part
        /// of the data file: quotes 3 of 20,000, without quote numbers 4 to 20,000."
        QString lossText() const;
    };
    /// Asked with the report when needsConsent(); true replaces the data file.
    using AcceptLoss = std::function<bool(const Report &)>;

    static DbError run(const QString &path, const QDateTime &now, const AcceptLoss &acceptLoss, Report *report);

private:
    static DbError repairServer(std::unique_ptr<Database> db, const QDateTime &now, Report *report);
    static DbError salvage(RowRecovery &source, Database &fresh, Report *report);
    static DbError salvageTable(RowRecovery &source, Database &fresh, const QString &table, Table *counts);
    static DbError completeRows(Database &fresh);
};
