#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QString>

/// Another running copy holding a data file open shared: `tallyman-data hold`,
/// started in its own process and stopped by closing its input.
class OtherProcess {
public:
    /// `through`, when given, is the command that runs a data tool in its place
    /// (as another user, say): its program, its arguments and the tool; with `env`.
    explicit OtherProcess(const QString &dataFile, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                          const QStringList &through = {});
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
