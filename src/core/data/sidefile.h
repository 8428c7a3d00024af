#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

class QFileInfo;

/// The files and folders a copy of the program makes beside a data file (the
/// lock and turn files, `Backups`, scratch copies). Each is made with the data
/// file's group and mode (and its owner when this user may give it), so that
/// every user who shares the data file can use them. One that is there already
/// is used only when it is what it claims to be: a symbolic link (dangling or
/// not), a FIFO, a device or a file of a stranger is refused, never followed.
class SideFile {
public:
    /// Whose side files are made, and how.
    struct Model {
        uid_t owner = 0;
        gid_t group = 0;
        mode_t mode = 0;  ///< of a data file its read and write bits; of a folder its own
    };

    /// The model of an existing data file; for a file not made yet, this user's
    /// own with the usual mode of new files.
    static Model of(const QString &dataFile);

    /// Opens the regular file `path` for locking, made when missing. It is opened
    /// read-write, or read-only when this user may only read it (`writable` false).
    /// -1 with the reason ("it is a symbolic link, not a
    /// file") when it cannot be used.
    static int open(const QString &path, const Model &model, bool *writable, QString *error);
    /// Makes the folder `path` when missing (with the model's group, and its
    /// mode with search rights where it reads); one that is there must be a real
    /// folder of an expected owner. False with the reason.
    static bool makeFolder(const QString &path, const Model &model, QString *error);
    /// Gives the file open as `fd`, just made by this copy, the model's group and
    /// mode, and its owner where this user may. What the system refuses is left.
    static void shape(int fd, const Model &model);
    /// Makes the missing regular file `path`, shaped under a scratch name before it
    /// takes its name; true too when another copy made it meanwhile.
    static bool make(const QString &path, const Model &model, QString *error);
    /// True when a side file that is there may be used: made by this user, by the
    /// data file's owner, by root, or by a user who may read the data file (one
    /// of its group when the group may, anyone when everybody may).
    static bool trusted(uid_t owner, gid_t group, const Model &model);

private:
    enum class Attempt { Made, Failed, Lost };
    /// One try at making the folder under a scratch name and naming it: Lost when
    /// another copy took the scratch folder, Failed with errno set.
    static Attempt placeFolder(const QByteArray &native, const QFileInfo &fi, const Model &folder);
    /// Whether the folder that is there after `err` (EEXIST: made by another) may be used.
    static bool usableFolder(int err, const QByteArray &native, const Model &model, QString *error);
};
