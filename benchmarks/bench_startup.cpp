// Start-up from outside, whole processes started one after the other: the program to
// its data-file list (three data files in the folder) against a plain Qt program
// showing an empty main window, both off screen with settings of their own.
#include "support/smallfile.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

/// The folder the program lists: three copies of the small file.
struct Folder {
    Folder()
    {
        for (const char *name : {"first", "second", "third"})
            listed = QFileInfo(SmallFile::get().copy(QString::fromLatin1(name))).absolutePath();
    }
    QString listed;
    QTemporaryDir settings;
};

void startProbe(benchmark::State &st, const char *probe)
{
    static Folder folder;
    if (!SmallFile::get().ok() || folder.listed.isEmpty())
        return st.SkipWithError("no data files");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALLYMAN_FOLDER"), folder.listed);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.settings.path());
    for (auto _ : st) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLatin1(probe), {});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return st.SkipWithError("the probe did not reach its window");
    }
}

void bmStartDataFileList(benchmark::State &st)
{
    startProbe(st, STARTUP_PROBE);
}

void bmStartEmptyWindow(benchmark::State &st)
{
    startProbe(st, EMPTY_WINDOW_PROBE);
}

} // namespace

BENCHMARK(bmStartDataFileList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmStartEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
