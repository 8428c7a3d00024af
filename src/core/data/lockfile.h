#pragma once

#include "core/data/sidefile.h"

#include <QByteArray>
#include <QString>

/// The presence lock beside a data file (`name.ldb`). A shared lock while the file
/// is open shared, an exclusive one while it is open exclusively, taken without
/// waiting. flock locks belong to the open file description, so closing another
/// descriptor of the same file in this process does not drop them. The last copy
/// to let go removes the lock file. It is made with the data file's group and
/// mode, and one that is a link, a FIFO, a device or a stranger's is refused.
class LockFile {
public:
    enum class Kind { Shared, Exclusive };

    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    /// The lock file that belongs to a data file: beside the real file (symbolic
    /// links followed), same base name, ".ldb".
    static QString pathFor(const QString &dataFile);

    /// False with a description when the lock is held the other way by another
    /// copy, or the lock file cannot be used. `model` is the data file's.
    bool acquire(const QString &path, Kind kind, const SideFile::Model &model, QString *error);
    /// Lets go of the lock; the lock file goes too when no other copy holds it.
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QByteArray m_path;  ///< the lock file's name, as given to the system
    SideFile::Model m_model;
};
