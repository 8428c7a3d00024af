#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QString>

/// Rewrites a closed data file into a fresh, compact copy. The file is held
/// alone for the whole run (refused while another copy has it open), and only
/// by a user who may replace it. A dated backup is written first; the engine
/// then writes the compact copy into a scratch file in the same folder, whose
/// `LastCompress` is set and which must pass the engine's integrity check before
/// it replaces the data file by an atomic rename, with the data file's owner,
/// group and mode. The data file is never removed first, and its `-journal` is
/// never touched: any failure leaves it byte for byte as it was. On a server the
/// backup copy is followed by the server's own VACUUM (ANALYZE).
class Compaction {
public:
    struct Result {
        QString backup;     ///< the backup copy written first
        qint64 before = 0;  ///< file sizes in bytes
        qint64 after = 0;
    };

    /// `path` is a data file or a server profile. `now` is stored in `LastCompress` of the compact copy.
    static DbError run(const QString &path, const QDateTime &now, Result *result);
};
