#pragma once

#include <QString>

class QSqlError;

/// A failure of the data file: a number and the engine's description. Number 0
/// with an empty description means success.
struct DbError {
    /// A value already stored in a unique column.
    static constexpr int DuplicateKey = 3022;
    /// The file is locked by another copy beyond the busy timeout.
    static constexpr int Busy = 5;
    /// The file is not a Tallyman data file (or not a database at all).
    static constexpr int NotOurs = 3343;
    /// The file is damaged (it fails the engine's quick check).
    static constexpr int Damaged = 3049;
    /// The presence lock beside the data file is held by another copy, or the
    /// file has more than one name.
    static constexpr int LockRefused = 3045;
    /// The record was changed or taken by another copy since it was read.
    static constexpr int Changed = 3197;
    /// The journal beside the data file is not one the engine can use.
    static constexpr int BadJournal = 3051;
    /// The record is not (or no longer) in the file.
    static constexpr int NotFound = 3021;
    /// Any other failure without an engine number.
    static constexpr int General = 3000;

    int number = 0;
    QString description;

    bool ok() const { return number == 0 && description.isEmpty(); }
    explicit operator bool() const { return !ok(); }
    bool isDuplicate() const { return number == DuplicateKey; }
    bool isBusy() const { return number == Busy; }
    bool isChanged() const { return number == Changed; }
    bool isNotFound() const { return number == NotFound; }

    static DbError fromSql(const QSqlError &e);
    /// The engine's own failure: its extended result code and message.
    static DbError fromEngine(int code, const QString &message);
    static DbError make(int number, const QString &description) { return DbError{number, description}; }
    /// The record an operation acts on is not in the file: NotFound, "No current record.".
    static DbError noCurrentRecord() { return make(NotFound, QStringLiteral("No current record.")); }
};
