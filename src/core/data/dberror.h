#pragma once

#include <QString>

class QSqlError;

/// A failure of the data file: a number and the engine's description. Number 0
/// with an empty description means success. The number is a named code below, or
/// the engine's own result code when no named code fits; callers test the named
/// codes and the window or the data tool chooses the words. A DbError is never
/// dropped silently: every function that returns one must have it looked at.
struct [[nodiscard]] DbError {
    enum Code : int {
        /// A value too large for where it goes.
        Overflow = 6,
        /// A stored value of the wrong type, or a value out of its range.
        TypeMismatch = 13,
        /// The file is locked by another copy beyond the busy timeout.
        Busy = 5,
        /// Any other failure without an engine number.
        General = 3000,
        /// The record is not (or no longer) in the file.
        NotFound = 3021,
        /// A value already stored in a unique column.
        DuplicateKey = 3022,
        /// The data file named does not exist.
        FileNotFound = 3024,
        /// The presence lock beside the data file is held by another copy, or the
        /// file has more than one name.
        LockRefused = 3045,
        /// The file is damaged (it fails the engine's quick check).
        Damaged = 3049,
        /// The journal beside the data file is not one the engine can use.
        BadJournal = 3051,
        /// The record was changed or taken by another copy since it was read.
        Changed = 3197,
        /// The file is not a Tallyman data file (or not a database at all), or
        /// the engine's library is not the one the program was built with.
        NotOurs = 3343,
        /// The server could not be reached, or the connection to it was lost.
        NoServer = 3151,
    };

    int number = 0;
    QString description;

    bool ok() const { return number == 0 && description.isEmpty(); }
    explicit operator bool() const { return !ok(); }
    bool isDuplicate() const { return number == DuplicateKey; }
    bool isBusy() const { return number == Busy; }
    bool isChanged() const { return number == Changed; }
    bool isNotFound() const { return number == NotFound; }

    static DbError fromSql(const QSqlError &e);
    /// The engine's own failure: its extended result code and message. The
    /// engine's codes for busy and for a duplicate key become Busy and DuplicateKey.
    static DbError fromEngine(int code, const QString &message);
    /// The server's own failure: its SQLSTATE and message. A lock that timed out,
    /// a serialization failure and a deadlock become Busy (the write is tried again
    /// from the top, as on a data file); a unique violation becomes DuplicateKey, a
    /// text given for a number TypeMismatch, a number out of its range Overflow.
    static DbError fromServer(const QByteArray &sqlState, const QString &message);
    static DbError make(int number, const QString &description) { return DbError{number, description}; }
    /// The record an operation acts on is not in the file: NotFound, "No current record.".
    static DbError noCurrentRecord() { return make(NotFound, QStringLiteral("No current record.")); }
};
