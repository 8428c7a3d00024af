#include "datatool/holdcommand.h"

#include "core/data/database.h"

#include <cstdio>

TALLYMAN_COMMAND(HoldCommand)

int HoldCommand::run(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("hold needs exactly one FILE"));
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.first(), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    std::printf("held\n");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
