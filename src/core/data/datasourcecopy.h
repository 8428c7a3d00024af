#pragma once

#include "core/data/dberror.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

/// Copies a whole data source into a new one: a data file that does not exist yet,
/// or an empty database a server profile names. The schema writer makes the target;
/// every table's rows then replace its first rows, in the source's order, in one
/// write transaction on the target, read inside one transaction on the source. Row
/// counts and money totals of source and target must agree before the copy is
/// committed. A failure leaves no target behind: a new file is made under a scratch
/// name and takes its own only when whole; on a server the one transaction rolls back.
class DataSourceCopy {
public:
    enum class Result {
        Copied,
        TargetExists,    ///< a data file of that name exists (or was made meanwhile)
        TargetNotEmpty,  ///< the server database holds a business in use
        Mismatch,        ///< a count or total of the copy differs from the source's
        Failed,          ///< the engine or the system failed; see error
    };
    struct Table {
        QString table;
        qint64 rows = 0;
    };
    /// A figure compared after the copy: a money total in ten-thousandths, or a counter.
    struct Figure {
        QString name;  ///< "quotes.total", "Admin.QuoteNumber", ...
        qint64 value = 0;
        bool money = true;
    };
    struct Outcome {
        Result result = Result::Copied;
        DbError error;   ///< what failed (Failed), or the figures that differ (Mismatch)
        QList<Table> tables;
        QList<Figure> figures;
        explicit operator bool() const { return result != Result::Copied; }  ///< true on failure
    };

    /// Copies what `source` holds into `target` (a data file path or a server profile).
    /// Must run outside a transaction on `source`. A new file is made as a scratch
    /// file of `scratchOf` (by default the target's base name), whose stale scratch
    /// files in the target's folder go first.
    static Outcome run(Database &source, const QString &target, const QString &scratchOf = QString());
    /// The tables, in the order they are copied.
    static QStringList tables();

private:
    static Outcome toFile(Database &source, const QString &target, const QString &scratchOf);
    static Outcome toServer(Database &source, const QString &target);
    /// Fills `target`, fresh from the schema writer and open alone, from `source`.
    static Outcome fill(Database &source, Database &target);
};
