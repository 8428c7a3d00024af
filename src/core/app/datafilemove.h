#pragma once

#include <QList>
#include <QString>

/// Moves the data files an earlier run kept in another folder (the program folder
/// of a build) into the user's data folder, each with its backup copies. A file is
/// moved only while no copy of the program has it open, never over a file of the
/// same name, and is whole in one place or the other at every moment.
class DataFileMove {
public:
    enum class Result { Moved, NameTaken, InUse, Failed };
    struct Outcome {
        QString name;  ///< the data file's name
        Result result = Result::Moved;
        QString error;  ///< the system's reason, for InUse and Failed
    };

    /// Moves every data file of `from` (and its copies in `from`/Backups) into
    /// `to`, made when missing; one outcome per data file.
    static QList<Outcome> moveAll(const QString &from, const QString &to);

private:
    /// Moves one file into `toFolder` under the same name; the reason in `error` when it fails.
    static Result moveFile(const QString &path, const QString &toFolder, QString *error);
};
