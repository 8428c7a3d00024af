/*
 * Keeps a short list of paths in the settings, where read leaves out missing files without storing
 * the shorter list, so a file that comes back is listed again.
 */
#include "core/app/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString kKey = QStringLiteral("Startup/RecentFiles");
}

QStringList RecentFiles::read(QSettings &store)
{
    QStringList existing;
    for (const QString &path : store.value(kKey).toStringList()) {
        if (QFileInfo(path).isFile() && !existing.contains(path))
            existing << path;
    }
    return existing;
}

void RecentFiles::add(QSettings &store, const QString &path)
{
    QStringList files = store.value(kKey).toStringList();
    // Removed first, so a known path moves to the front instead of appearing twice.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > Kept)
        files.removeLast();
    store.setValue(kKey, files);
}
