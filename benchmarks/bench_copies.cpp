// Eight copies writing one file as fast as they can: 8 `tallyman-data stress`
// processes, each saving new quotes and adding customers in turn, one transaction
// each as the editors save, for $TALLYMAN_STRESS_SECONDS (default 60) on a copy of
// the small file (SmallFile). Counters: the saves of all copies, the failures (a
// copy that gave no figures counts as one), the slowest save of any copy from the
// moment it started to wait, and the fewest saves of one copy. The file is checked
// afterwards. The same on the benchmarks' server (support/serverdata.h), on a database
// holding the small file's records.
#include "support/serverdata.h"
#include "support/smallfile.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int Copies = 8;

/// Eight copies writing `source` at once for the benchmark's seconds, then the check.
void eightCopies(benchmark::State &st, const QString &source)
{
    const int seconds = qEnvironmentVariableIsSet("TALLYMAN_STRESS_SECONDS")
                            ? qEnvironmentVariableIntValue("TALLYMAN_STRESS_SECONDS")
                            : 60;
    static const QRegularExpression figures(QStringLiteral("(\\d+) saves .*, (\\d+) failures, slowest (\\d+) ms"));
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < Copies; ++c) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copies.back()->start(QStringLiteral(TALLYMAN_DATA_TOOL),
                             {QStringLiteral("stress"), source, QStringLiteral("--seconds"), QString::number(seconds),
                              QStringLiteral("--seed"), QString::number(c + 1)});
    }
    double saves = 0, failures = 0, slowest = 0, fewest = -1;
    for (auto &copy : copies) {
        copy->waitForFinished(-1);
        const QRegularExpressionMatch m = figures.match(QString::fromUtf8(copy->readAllStandardOutput()));
        if (!m.hasMatch()) {
            failures += 1;
            continue;
        }
        const double made = m.captured(1).toDouble();
        saves += made;
        failures += m.captured(2).toDouble();
        slowest = std::max(slowest, m.captured(3).toDouble());
        fewest = fewest < 0 ? made : std::min(fewest, made);
    }
    st.counters["saves"] = saves;
    st.counters["failures"] = failures;
    st.counters["slowest_ms"] = slowest;
    st.counters["fewest_saves"] = fewest;
    if (!SmallFile::runTool({QStringLiteral("check"), source}))
        st.SkipWithError("the data is not clean after the copies");
}

void bmEightCopies(benchmark::State &st)
{
    if (!SmallFile::get().ok())
        return st.SkipWithError("no file");
    for (auto _ : st)
        eightCopies(st, SmallFile::get().copy(QStringLiteral("stress")));
}

void bmServerEightCopies(benchmark::State &st)
{
    const QString profile = ServerData::small(QStringLiteral("stress"));
    if (profile.isEmpty())
        return st.SkipWithError("no server");
    for (auto _ : st)
        eightCopies(st, profile);
}

} // namespace

BENCHMARK(bmEightCopies)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(bmServerEightCopies)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
