#pragma once

#include <QtGlobal>

class QSettings;

/// The six display preferences (`UserSettings`), read once at start-up and saved
/// once at shutdown under "Tallyman" / "Startup".
struct UserPrefs {
    qint16 RepFont = 10;
    qint16 CSelect = 0;
    qint16 CSrch = 0;
    qint16 QEditCat = 1;
    qint16 QEditDown = 1;
    qint16 IEditCat = 1;

    /// Values every field takes when any read fails (note CSrch 4, not 0).
    static UserPrefs failedRead();
    /// Reads the six keys; a missing key gives its default; a value that is not a
    /// 16-bit number makes all six take the failed-read values.
    static UserPrefs read(QSettings &store);
    /// Writes the six keys as decimal text; a failure ends the saving silently.
    void save(QSettings &store) const;

    friend bool operator==(const UserPrefs &, const UserPrefs &) = default;
};
