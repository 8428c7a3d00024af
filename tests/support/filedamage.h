#pragma once

#include <QString>

/// Data files left broken the ways a disk and a crash break them.
class FileDamage {
public:
    /// Overwrites the first page of index `index` with garbage. The file's header,
    /// its schema and its tables stay readable; the engine's quick check fails.
    static void breakIndex(const QString &path, const QString &index);
    /// Leaves the file as a copy killed in the middle of running `sql` leaves it:
    /// part of the change written into the file, the rollback journal beside it.
    static void crashDuring(const QString &path, const QString &sql);
    /// Overwrites page `page` (from 1) with zeros, as a failing disk might.
    static void zeroPage(const QString &path, int page);
    /// Cuts the file to its first `bytes` bytes, as a full disk or a lost write leaves it.
    static void cutTo(const QString &path, qint64 bytes);
    static QByteArray contents(const QString &path);
    /// SHA-256 of the file's bytes.
    static QByteArray hash(const QString &path);
    static QString journal(const QString &path) { return path + QStringLiteral("-journal"); }
};
