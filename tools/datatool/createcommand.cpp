#include "datatool/createcommand.h"

#include "core/data/schema.h"

TALLYMAN_COMMAND(CreateCommand)

int CreateCommand::run(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("create needs exactly one FILE"));
    if (const DbError e = Schema::create(args.first()))
        return fail(e.description);
    return 0;
}
