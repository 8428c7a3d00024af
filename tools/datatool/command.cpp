#include "datatool/command.h"

#include "core/app/appstate.h"

#include <cstdio>

namespace {
std::vector<std::unique_ptr<Command>> &registry()
{
    static std::vector<std::unique_ptr<Command>> commands;
    return commands;
}
} // namespace

void Command::add(std::unique_ptr<Command> command)
{
    registry().push_back(std::move(command));
}

const std::vector<std::unique_ptr<Command>> &Command::all()
{
    return registry();
}

Command *Command::find(const QString &name)
{
    for (const auto &c : registry()) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

bool Command::fileNumberAndFlag(const QStringList &args, const QString &flag, QString *file, QString *number,
                                bool *flagGiven)
{
    QStringList plain = args;
    *flagGiven = plain.removeAll(flag) > 0;
    if (plain.size() != 2 || plain[0].startsWith(QLatin1String("--")) || plain[1].startsWith(QLatin1String("--")))
        return false;
    *file = plain[0];
    *number = plain[1];
    return true;
}

int Command::fail(const QString &message)
{
    std::fprintf(stderr, "tallyman-data: %s\n", qPrintable(message));
    return 1;
}

bool Command::openShared(AppState &state, Messenger &messenger, const QString &file, QString *error)
{
    state.messenger = &messenger;
    DbError e;
    state.MainDb = Database::open(file, Database::Mode::Shared, &e);
    if (!state.MainDb)
        *error = e.description;
    return state.MainDb != nullptr;
}
