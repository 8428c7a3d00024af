#pragma once

#include <QString>
#include <QStringList>

/// The schema writer's statements as an earlier version wrote them, for files that
/// the open routine must bring up to date.
class OlderSchema {
public:
    /// Today's statements without what versions 6 and 7 added (the Admin row's TaxRate,
    /// the frozen quote lines and their index, the quotes' adjustment and tax rate),
    /// marked as `version` (at most 5); earlier versions take away more themselves.
    static QStringList beforeVersionSix(int version = 5);
    /// Today's statements without what version 7 added (the Admin row's Logo, the
    /// customers' e-mail address), marked as version 6.
    static QStringList beforeVersionSeven();
    /// Runs statements on a file straight through the engine, past the open
    /// routine's checks, as another program would (the file is made when missing).
    static void runRaw(const QString &path, const QStringList &statements);
};
