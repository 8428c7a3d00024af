#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct AppState;
class Messenger;
class QCommandLineParser;

/// One sub-command of tallyman-data. Each command file registers itself with
/// TALLYMAN_COMMAND, so main() only dispatches. A command declares its arguments
/// and options; the command line is read for it by QCommandLineParser.
class Command {
public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    /// One usage line, e.g. "create FILE [--demo]".
    virtual QString usage() const = 0;
    /// The names of the arguments it takes, all required: {"FILE", "NUMBER"}.
    virtual QStringList arguments() const = 0;
    /// Names of arguments that may follow them: {"DIR"}.
    virtual QStringList optionalArguments() const { return {}; }
    virtual QList<QCommandLineOption> options() const { return {}; }
    /// True when the command draws (needs a QGuiApplication).
    virtual bool needsGui() const { return false; }

    /// Reads the words after the command name: --help shows the command's help;
    /// an unknown option, a missing value or a wrong number of arguments is
    /// refused with the usage line. Then runs it; returns the exit code.
    int execute(const QStringList &words);

    static void add(std::unique_ptr<Command> command);
    static const std::vector<std::unique_ptr<Command>> &all();
    static Command *find(const QString &name);
    /// Prints a one-line error and returns the exit code 1.
    static int fail(const QString &message);
    /// Opens a data file shared into `state`; false with the engine's description
    /// when it cannot be opened.
    static bool openShared(AppState &state, const QString &file, QString *error);
    /// openShared, then the company information and the shared lists read into
    /// `state` as the program's open routine reads them.
    static bool openWithLists(AppState &state, const QString &file, QString *error);

protected:
    /// The command line as read: positionalArguments() are arguments() in order.
    /// Errors go to stderr as one line starting "tallyman-data: ".
    virtual int run(const QCommandLineParser &line) = 0;
};

#define TALLYMAN_COMMAND(Class) \
    namespace { const bool registered##Class = (Command::add(std::make_unique<Class>()), true); }
