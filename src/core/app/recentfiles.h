#pragma once

#include <QStringList>

class QSettings;

/// The data files a user opened from other folders, newest first, kept per user
/// under "Startup/RecentFiles".
class RecentFiles {
public:
    static constexpr int Kept = 8;

    /// The remembered files that still exist.
    static QStringList read(QSettings &store);
    /// Puts `path` (a whole path) first, once, and keeps the newest Kept.
    static void add(QSettings &store, const QString &path);
};
