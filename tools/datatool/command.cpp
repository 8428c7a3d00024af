/*
 * Holds the registry of commands and the steps they share. Commands add themselves during static
 * initialisation; find() then looks one up by name, and execute() parses its words, handles
 * --help, checks the argument count and calls run(). The open helpers fill an AppState for
 * commands that need a data file, and report failure through a string, leaving the printing to the
 * caller.
 */
#include "datatool/command.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {
std::vector<std::unique_ptr<Command>> &registry()
{
    // A local static is built on first use, so a command registering from another file finds the
    // list ready whatever order the files are initialised in.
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

int Command::execute(const QStringList &words)
{
    QCommandLineParser line;
    const QCommandLineOption help = line.addHelpOption();
    for (const QString &a : arguments())
        line.addPositionalArgument(a, QString());
    for (const QString &a : optionalArguments())
        line.addPositionalArgument(a, QString(), u'[' + a + u']');
    line.addOptions(options());
    const QString usageLine = QStringLiteral("usage: tallyman-data ") + usage();
    // The parser skips the first word as the program's name, so one is put in front. parse()
    // returns false on a bad line, where process() would end the program itself.
    if (!line.parse(QStringList{QStringLiteral("tallyman-data")} + words))
        return fail(name() + QStringLiteral(": ") + line.errorText() + QStringLiteral("  ") + usageLine);
    // Handled before the count check, so --help works without the required arguments.
    if (line.isSet(help)) {
        // The options part of Qt's help, under the command's own usage line.
        QString text = line.helpText();
        const qsizetype options = text.indexOf(QStringLiteral("Options:"));
        std::printf("%s\n\n%s", qPrintable(usageLine), qPrintable(options >= 0 ? text.mid(options) : text));
        return 0;
    }
    const qsizetype given = line.positionalArguments().size();
    // With one required and one optional argument, 1 or 2 words pass. run() relies on this when it
    // takes its required arguments by index.
    if (given < arguments().size() || given > arguments().size() + optionalArguments().size())
        return fail(name() + QStringLiteral(" needs ") + arguments().join(u' ') + QStringLiteral("  ") + usageLine);
    return run(line);
}

int Command::fail(const QString &message)
{
    std::fprintf(stderr, "tallyman-data: %s\n", qPrintable(message));
    return 1;
}

bool Command::openShared(AppState &state, const QString &file, QString *error)
{
    DbError e;
    state.mainDb = Database::open(file, Database::Mode::Shared, &e);
    if (!state.mainDb)
        *error = e.description;
    return state.mainDb != nullptr;
}

bool Command::openWithLists(AppState &state, const QString &file, QString *error)
{
    if (!openShared(state, file, error))
        return false;
    const SharedLists::Outcome lists = SharedLists::load(state.db(), state);
    // The database stays open in state on this failure; only the return value tells the caller to
    // stop.
    if (lists.kind == SharedLists::Outcome::Failed) {
        *error = QStringLiteral("reading the company information failed: %1").arg(lists.error.description);
        return false;
    }
    return true;
}
