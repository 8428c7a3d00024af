#pragma once

#include <QtGlobal>

class QSettings;

/// The six display preferences (`UserSettings`), read once at start-up and saved
/// once at shutdown under "Tallyman" / "Startup".
struct UserPrefs {
    qint16 repFont = 10;
    qint16 cSelect = 0;
    qint16 cSrch = 0;
    qint16 qEditCat = 1;
    qint16 qEditDown = 1;
    qint16 iEditCat = 1;

    /// Values every field takes when any read fails (note CSrch 4, not 0).
    static UserPrefs failedRead();
    /// Reads the six keys; a missing key gives its default; a value that is not a
    /// 16-bit number makes all six take the failed-read values.
    static UserPrefs read(QSettings &store);
    /// Writes the six keys as decimal text; a failure ends the saving silently.
    void save(QSettings &store) const;

    friend bool operator==(const UserPrefs &, const UserPrefs &) = default;
};
