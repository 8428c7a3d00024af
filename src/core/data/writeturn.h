#pragma once

#include "core/data/sidefile.h"

#include <QByteArray>
#include <QString>

/// The copies of one data file take turns to write. Before its write transaction a
/// copy waits in the system for the turn (a lock on `name.wlk` beside the file)
/// instead of polling the engine's busy handler, whose growing pauses let a busy
/// copy win again and again while another starves. The turn passes through a gate:
/// a copy that has just written queues behind the one already waiting. The turn
/// file is made with the data file's group and mode; one that cannot be used is
/// reported, never passed over.
class WriteTurn {
public:
    WriteTurn() = default;
    ~WriteTurn() { close(); }
    WriteTurn(const WriteTurn &) = delete;
    WriteTurn &operator=(const WriteTurn &) = delete;

    /// The turn file that goes with a presence lock file (`name.ldb` → `name.wlk`).
    static QString pathFor(const QString &lockFile);

    enum class Turn { Taken, TimedOut, Failed };

    /// Takes turns through `path` from now on; the file is made at the first turn,
    /// with the data file's `model`. A copy that may not write the data file
    /// (`writes` false) writes nothing and takes no turns.
    void use(const QString &path, const SideFile::Model &model, bool writes);
    /// Waits up to `timeoutMs` for the turn: TimedOut when another copy kept it all
    /// that time, Failed with the reason when the turn file cannot be used or the
    /// system would not lock it.
    Turn take(int timeoutMs, QString *error);
    /// Passes the turn on.
    void give();
    bool held() const { return m_held; }
    void close();

private:
    QString m_path;
    SideFile::Model m_model;
    int m_fd = -1;
    bool m_held = false;
};
