#pragma once

#include "core/common/taxrate.h"
#include "core/data/dberror.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Database;

/// In-memory copy of the Admin row's often-read values (`AdminInfo`). The number
/// counters and the compaction date are never cached: they are read from the row.
struct AdminRecord {
    ::TaxRate taxRate;         ///< `TaxRate`, in thousandths of a percent
    QString companyPhone;
    QString address;
    QString cityStZip;
    QString companyName;
    QString header;
    QString footer;
    QDateTime itemsResetDate;  ///< invalid when the counts were never reset
    bool invTracking = false;
    /// The business's own logo as the bytes of its file; empty without one (the
    /// program's prints), or when the file holds one too large to be a logo.
    QByteArray logo;

    /// Reads the row into every field; a Null text column gives an empty field.
    /// On a failure the record is left as it was.
    DbError load(Database &db);
};
