#pragma once

#include "core/data/dberror.h"
#include "core/printing/importplan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

/// The catalogue in and out as comma-separated values. The export writes every
/// item under the inventory window's headings, the cost as a plain figure and the
/// change date in ISO form. The import matches headings to those labels or to the
/// table's column names (letter case ignored), checks every row by the item
/// editor's rules and writes all accepted rows in one transaction, or nothing.
class ItemTransfer {
public:
    /// The headings, in the inventory window's order.
    static QStringList headings();

    using Existing = ImportPlan::Existing;
    using Options = ImportPlan::Options;
    using Reason = ImportPlan::Reason;
    using Refusal = ImportPlan::Refusal;
    using Plan = ImportPlan;

    /// Reads `bytes` and checks every row against the items and categories stored now.
    static DbError check(Database &db, const QByteArray &bytes, const Options &options, Plan *plan);
    /// Checks and writes the accepted rows in one transaction, at `now`, after a
    /// backup copy: nothing when a row is refused unless `skipRefused`, nothing when
    /// `progress` cancels. `plan` gets what was written. New categories go before
    /// "Service"; what an item holds already is taken back as it is, however long.
    static DbError write(Database &db, const QByteArray &bytes, const Options &options, bool skipRefused,
                         const QDateTime &now, Plan *plan, const ImportPlan::Progress &progress = {});

    /// Every item by number under headings(); the whole file or nothing.
    static bool exportTo(Database &db, const QString &fileName, QString *error);
};
