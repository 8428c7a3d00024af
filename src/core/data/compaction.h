#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QString>

/// Rewrites a closed data file into a fresh, compact copy. The file is held
/// alone for the whole run (refused while another copy has it open). A dated
/// backup is written first; the engine then writes the compact copy into a
/// temporary file in the same folder, whose `LastCompress` is set and which must
/// pass the engine's integrity check before it replaces the data file by an
/// atomic rename. The data file is never removed first, and its `-journal` is
/// never touched: any failure leaves it byte for byte as it was.
class Compaction {
public:
    struct Result {
        QString backup;     ///< the backup copy written first
        qint64 before = 0;  ///< file sizes in bytes
        qint64 after = 0;
    };

    /// `now` is stored in `LastCompress` of the compact copy.
    static DbError run(const QString &path, const QDateTime &now, Result *result);

    /// A name in the data file's folder that no file has yet, for a copy being
    /// made (it does not end in ".mdb", so the data-file dialog never lists it).
    static QString scratchName(const QString &realFile, const QString &purpose);
    /// Replaces `realFile` by the finished copy `copy`: refused while a journal the
    /// engine would play back lies beside the data file.
    static DbError replaceWith(const QString &copy, const QString &realFile);
};
