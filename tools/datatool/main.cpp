#include "core/data/schema.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: tallyman-data create FILE [--demo]\n");
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("create")) {
        const DbError e = Schema::create(args[1]);
        if (e) {
            std::fprintf(stderr, "tallyman-data: %s\n", qPrintable(e.description));
            return 1;
        }
        return 0;
    }
    return usage();
}
