#pragma once

#include "core/data/dberror.h"

class Database;

/// What a data file of ours holds, learnt from the schema writer's own statements
/// (built once in memory), and the open routine's checks of a file against it.
class SchemaCheck {
public:
    /// Refuses ("not a Tallyman data file: ...") a file holding a view or trigger
    /// the schema writer does not make, or lacking one of its saved queries,
    /// tables or columns, or with a column the program reaches by position out of
    /// its place. A file older than `Database::SchemaVersion` (its `version`) may
    /// lack the change counter, the Admin row's TaxRate, the frozen quote lines and
    /// the quote columns of version 6 and the Admin row's Logo of version 7, and
    /// hold the earlier saved queries, which the upgrade mends. Reads only.
    static DbError check(Database &db, int version);
    /// Brings an older file up to `Database::SchemaVersion` in one transaction:
    /// the change counter for each table that lacks it, the Admin row's TaxRate
    /// (from its whole percent `tax`), the quote columns and the frozen lines of
    /// version 6 (derived from the line columns and the items as they are then),
    /// the Admin row's Logo (empty),
    /// the saved queries of today, every index the file lacks, then the version.
    static DbError upgrade(Database &db);
    /// Sets the Admin row's TaxRate from the whole percent `tax` of a file made
    /// before schema version 6 (by its upgrade, or in the file a repair makes of it).
    static DbError taxRateFromPercent(Database &db);
};
