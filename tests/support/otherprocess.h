#pragma once

#include <QProcess>
#include <QString>

/// Another running copy holding a data file open shared: `tallyman-data hold`,
/// started in its own process and stopped by closing its input.
class OtherProcess {
public:
    explicit OtherProcess(const QString &dataFile);
    ~OtherProcess() { stop(); }
    OtherProcess(const OtherProcess &) = delete;
    OtherProcess &operator=(const OtherProcess &) = delete;

    /// True once the other process reported the file open.
    bool holding() const { return m_holding; }
    void stop();

private:
    QProcess m_process;
    bool m_holding = false;
};
