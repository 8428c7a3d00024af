#pragma once

#include <QString>

/// The businesses the server benchmarks read and write, each an empty database on
/// the benchmarks' server named by a profile NAME.tlyserver in $TALLYMAN_BENCH_SERVER
/// (scripts/bench.sh starts the server and writes the profiles), filled on first use.
class ServerData {
public:
    /// The profile of database `name`; empty when no server was given.
    static QString profile(const QString &name);
    /// The big demo data on the server ("big"): the demo file of BigFile::GoalSize
    /// quotes copied onto it. Empty when it could not be loaded.
    static QString big();
    /// The small file's records (SmallFile) on database `name`; empty when they could
    /// not be written.
    static QString small(const QString &name);
};
