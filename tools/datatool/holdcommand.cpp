/*
 * Opens the database shared and lets the local handle keep it open until input ends.
 */
#include "datatool/holdcommand.h"

#include "core/data/database.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(HoldCommand)

int HoldCommand::run(const QCommandLineParser &line)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(line.positionalArguments().first(), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    std::printf("held\n");
    // Without the flush, a parent reading through a pipe could wait while the line sits in the
    // buffer.
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
