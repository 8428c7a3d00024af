#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct AppState;
class Messenger;

/// One sub-command of tallyman-data. Each command file registers itself with
/// TALLYMAN_COMMAND, so main() only dispatches.
class Command {
public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    /// One usage line, e.g. "create FILE [--demo]".
    virtual QString usage() const = 0;
    /// True when the command draws (needs a QGuiApplication).
    virtual bool needsGui() const { return false; }
    /// Arguments after the command name; returns the exit code. Errors go to
    /// stderr as one line starting "tallyman-data: ".
    virtual int run(const QStringList &args) = 0;

    static void add(std::unique_ptr<Command> command);
    static const std::vector<std::unique_ptr<Command>> &all();
    static Command *find(const QString &name);
    /// Reads "FILE NUMBER [flag]" in any order of the flag; false when the
    /// arguments are anything else.
    static bool fileNumberAndFlag(const QStringList &args, const QString &flag, QString *file, QString *number,
                                  bool *flagGiven);
    /// Prints a one-line error and returns the exit code 1.
    static int fail(const QString &message);
    /// Opens a data file shared into `state`, with `messenger` for the core's
    /// messages; false with the engine's description when it cannot be opened.
    static bool openShared(AppState &state, Messenger &messenger, const QString &file, QString *error);
};

#define TALLYMAN_COMMAND(Class) \
    namespace { const bool registered##Class = (Command::add(std::make_unique<Class>()), true); }
