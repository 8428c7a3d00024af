/*
 * Reads and saves the display preferences through one table that pairs each key with its field, so
 * both directions use the same names. Reading is all or nothing: one bad value discards those
 * already read.
 */
#include "core/app/userprefs.h"

#include <QSettings>

namespace {
struct Key {
    const char *name;
    qint16 UserPrefs::*field;
};
// A new preference needs its field and one line here; read and save then pick it up.
constexpr Key keys[] = {
    {"RepFont", &UserPrefs::repFont},   {"CSelect", &UserPrefs::cSelect},
    {"CSrch", &UserPrefs::cSrch},       {"QEditCat", &UserPrefs::qEditCat},
    {"QEditDown", &UserPrefs::qEditDown}, {"IEditCat", &UserPrefs::iEditCat},
};
} // namespace

UserPrefs UserPrefs::failedRead()
{
    UserPrefs p;
    p.cSrch = 4;
    return p;
}

UserPrefs UserPrefs::read(QSettings &store)
{
    UserPrefs p;
    store.beginGroup(QStringLiteral("Startup"));
    bool failed = store.status() != QSettings::NoError;
    for (const Key &k : keys) {
        if (failed)
            break;
        const QString name = QString::fromLatin1(k.name);
        if (!store.contains(name))
            continue;
        bool ok = false;
        const int v = store.value(name).toString().trimmed().toInt(&ok);
        // The range is that of qint16: 32767 is kept, while 32768 would not survive the cast below
        // and counts as a failed read.
        if (!ok || v < -32768 || v > 32767)
            failed = true;
        else
            p.*k.field = qint16(v);
    }
    store.endGroup();
    return failed ? failedRead() : p;
}

void UserPrefs::save(QSettings &store) const
{
    store.beginGroup(QStringLiteral("Startup"));
    for (const Key &k : keys) {
        // Stops at the first error, so keys after it keep their old values.
        if (store.status() != QSettings::NoError)
            break;
        store.setValue(QString::fromLatin1(k.name), QString::number(this->*k.field));
    }
    store.endGroup();
    store.sync();
}
