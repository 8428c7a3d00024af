#pragma once

#include <QString>

/// The engine's rollback journal beside a data file ("NAME-journal"), as the engine
/// would meet it on open. Only looked at here, never opened, moved or deleted: a
/// journal left by a crashed write is how that write is rolled back.
class JournalFile {
public:
    enum class State {
        Absent,
        Usable,    ///< a regular file this user may read and write
        Link,      ///< a symbolic link, dangling or not: the engine would follow it
        NotAFile,  ///< a folder, a pipe, a device or a socket
        NoAccess,  ///< a regular file this user may not read and write
    };

    static QString pathFor(const QString &dataFile) { return dataFile + QStringLiteral("-journal"); }
    static State of(const QString &dataFile);
    static bool usable(State state) { return state == State::Absent || state == State::Usable; }
    /// What is wrong and what to do, in plain words, for a state that is not usable:
    /// the journal of `realFile`, the data file the user named `named`.
    static QString problem(const QString &realFile, const QString &named, State state);
};
