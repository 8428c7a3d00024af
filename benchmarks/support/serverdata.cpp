#include "support/serverdata.h"

#include "core/data/database.h"
#include "support/bigfile.h"
#include "support/pgfloor.h"
#include "support/smallfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

/// True when the business `profile` names holds the schema already.
bool holdsSchema(const QString &profile)
{
    DbError e;
    return Database::open(profile, Database::Mode::Shared, &e) != nullptr;
}

/// `profile`, filled by `fill` when its database is still empty; empty on a failure.
QString filled(const QString &profile, const std::function<bool(const QString &)> &fill)
{
    if (profile.isEmpty() || holdsSchema(profile))
        return profile;
    std::fprintf(stderr, "loading %s once...\n", qPrintable(profile));
    QElapsedTimer took;
    took.start();
    // Settled as a server running a while is: the planner's figures gathered and the pages
    // marked all-visible, as the program's own compaction leaves them.
    if (!fill(profile) || !PgFloor(profile).command("VACUUM (ANALYZE)"))
        return QString();
    std::fprintf(stderr, "loaded %s in %.0f s\n", qPrintable(profile), double(took.elapsed()) / 1000);
    return profile;
}

/// The loader: `source` copied onto the empty database by the data tool's `copy`,
/// which checks the rows and totals afterwards.
bool copied(const QString &source, const QString &profile)
{
    return !source.isEmpty() && SmallFile::runTool({QStringLiteral("copy"), source, profile});
}

} // namespace

QString ServerData::profile(const QString &name)
{
    const QString dir = qEnvironmentVariable("TALLYMAN_BENCH_SERVER");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name + QStringLiteral(".tlyserver"));
}

QString ServerData::big()
{
    static const QString path =
        filled(profile(QStringLiteral("big")), [](const QString &p) { return copied(BigFile::demo(), p); });
    return path;
}

QString ServerData::small(const QString &name)
{
    return filled(profile(name), [&name](const QString &p) {
        return copied(SmallFile::get().copy(QStringLiteral("server-") + name), p);
    });
}
