#pragma once

#include <QString>
#include <QStringList>

/// The schema writer's statements in the server's words. The tables, columns,
/// views and indexes are the data file's; what differs is decided here: whole
/// numbers (money in ten-thousandths) are BIGINT, blobs BYTEA; texts are TEXT,
/// which compares byte by byte (COLLATE "C") unless the file folds their case,
/// which a case-blind collation does here. A text's size is the schema writer's,
/// kept by the program as on a data file and not by the server, so a text a file
/// holds beyond its size moves onto a server whole. The lists kept in the order
/// they were made in (categories, accounts, items) carry a `rowid`; the file's
/// application id and version are a one-row table.
class ServerSchema {
public:
    /// The name of the one-row table holding application_id and user_version.
    static QString markTable() { return QStringLiteral("tallyman_source"); }
    /// The collation that folds letter case, as the file's NOCASE does.
    static QString caseBlindCollation() { return QStringLiteral("tly_nocase"); }

    /// What a new database needs before the tables: the collation, the mark table
    /// and the type-of-value function some checks ask.
    static QStringList preamble();
    /// A statement of the file's schema writer as the server takes it: one, or for
    /// an index led by a case-blind column also the index its begins-with search
    /// reads (a range of the column folded as the search folds it).
    static QStringList translated(const QString &fileStatement);
    /// The size the schema writer gives a text column (VARCHAR(n)); 0 when none.
    static int definedSize(const QString &table, const QString &column);
};
