#pragma once

#include <QString>

/// Makes a new data file: an empty business (the Admin row, one account, the
/// category "Service") or the demonstration business. The file is made and filled
/// under a hidden name of its own in the same folder and takes its name only when
/// complete and only while no file has that name, so no other copy can open it
/// half made and a failure leaves nothing behind. A server profile names an empty
/// database instead: the schema writer fills it, and the demonstration business is
/// made in a data file of its own and copied in (DataSourceCopy), all or nothing.
class NewDataFile {
public:
    enum class Kind { Empty, Demo };
    /// Exists: the file exists, or the server database holds a business.
    enum class Result { Made, Exists, NoFolder, FolderNotWritable, Failed };
    struct Outcome {
        Result result = Result::Made;
        QString error;  ///< the engine's or the system's description, for Failed
        explicit operator bool() const { return result != Result::Made; }  ///< true on failure
    };

    static Outcome create(const QString &path, Kind kind);
    /// The file name for a name the user typed: ".mdb" added unless it ends so
    /// already (any case); "" when it cannot name a file in a folder (empty, a
    /// slash, only dots).
    static QString fileNameFor(const QString &typed);

private:
    static Outcome onServer(const QString &profile, Kind kind);
};
