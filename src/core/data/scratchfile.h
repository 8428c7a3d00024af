#pragma once

#include "core/data/sidefile.h"

#include <QString>

/// A hidden file in which a copy is made before it takes its name: a backup in
/// `Backups`, a compact or repaired data file, a new data file. Its name carries
/// the data file's name, what it is for and the process id
/// (`.tlydata-compact-4242-1a2b3c4d.tmp`), and the copy that made it holds a
/// lock on it for as long as it works on it, so a scratch file nobody holds is
/// known to be left by a copy that was killed: the next one removes it.
class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile() { discard(); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    /// Makes a new, empty scratch file in `folder` for work on the data file
    /// whose base name is `baseName`, with the model's group and mode. False with the reason.
    bool make(const QString &folder, const QString &baseName, const QString &purpose, const SideFile::Model &model,
              QString *error);
    QString path() const { return m_path; }
    /// The file has taken its own name: nothing is removed, and it is let go.
    void placed();
    /// Removes the scratch file and what the engine and the lock left beside it.
    void discard();

    /// Removes the scratch files of `baseName` in `folder` that no running copy
    /// holds, and the side folders left half made there.
    static void removeStale(const QString &folder, const QString &baseName);

private:
    /// The journal and lock file beside a scratch file first, the file itself last,
    /// so what is left after a kill is always found by its scratch file.
    static void removeWithCompanions(const QString &path);

    QString m_path;
    int m_fd = -1;
};
