#pragma once

#include <QMap>
#include <QString>

/// The reliability suite's figures (kills survived, cases refused, copies at
/// once), one line per test in the build folder; the test command prints them
/// at its end.
class SuiteFigures {
public:
    /// Keeps `line` as the figure of `name`, replacing an earlier run's.
    static void record(const QString &name, const QString &line);
    /// Keeps `outcome` for `item` of the figure `name` (each case runs in a process
    /// of its own) and returns how many items so far have each outcome.
    static QMap<QString, int> tally(const QString &name, const QString &item, const QString &outcome);
};
