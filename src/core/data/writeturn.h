#pragma once

#include <QByteArray>
#include <QString>

/// The copies of one data file take turns to write. Before its write transaction a
/// copy waits in the system for the turn (a lock on `name.wlk` beside the file)
/// instead of polling the engine's busy handler, whose growing pauses let a busy
/// copy win again and again while another starves. The turn passes through a gate:
/// a copy that has just written queues behind the one already waiting.
class WriteTurn {
public:
    WriteTurn() = default;
    ~WriteTurn() { close(); }
    WriteTurn(const WriteTurn &) = delete;
    WriteTurn &operator=(const WriteTurn &) = delete;

    /// The turn file that goes with a presence lock file (`name.ldb` → `name.wlk`).
    static QString pathFor(const QString &lockFile);

    /// Uses `path` for the turns from now on; the file is made at the first turn.
    void use(const QString &path);
    /// Waits up to `timeoutMs` for the turn; false when another copy kept it all that
    /// time. Where there is no turn to take (a folder where the file cannot be made)
    /// the write goes ahead and the engine's own locking decides, as it always did.
    bool take(int timeoutMs);
    /// Passes the turn on.
    void give();
    bool held() const { return m_held; }
    void close();

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_held = false;
};
