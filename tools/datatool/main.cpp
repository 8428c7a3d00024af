#include "core/data/server/serverpassword.h"
#include "datatool/command.h"
#include "datatool/terminalpassword.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QApplication>
#include <cstdio>
#include <memory>

namespace {
void printUsage(FILE *to)
{
    std::fprintf(to, "usage: tallyman-data [--help] [--version] COMMAND ...\n");
    for (const auto &c : Command::all())
        std::fprintf(to, "  tallyman-data %s\n", qPrintable(c->usage()));
    std::fprintf(to, "'tallyman-data COMMAND --help' shows the options of a command.\n");
}

int usage()
{
    printUsage(stderr);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // The tool's own options come before the command; the rest is the command's.
    QCommandLineParser line;
    line.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = line.addHelpOption();
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    line.addOption(version);
    line.addPositionalArgument(QStringLiteral("COMMAND"), QString());
    if (!line.parse(words)) {
        Command::fail(line.errorText());
        return usage();
    }
    if (line.isSet(help)) {
        printUsage(stdout);
        return 0;
    }
    if (line.isSet(version)) {
        std::printf("tallyman-data %s\n", TALLYMAN_VERSION);
        return 0;
    }
    const QStringList rest = line.positionalArguments();
    if (rest.isEmpty())
        return usage();
    Command *command = Command::find(rest.first());
    if (!command) {
        Command::fail(QStringLiteral("unknown command %1").arg(rest.first()));
        return usage();
    }
    // A server that asks for a password nobody stored asks at the terminal.
    ServerPassword::setAsker(&TerminalPassword::ask);
    std::unique_ptr<QCoreApplication> app;
    if (command->needsGui()) {
        // Documents are drawn off screen; no display is needed. Charts are
        // graphics widgets, so drawing needs the widgets' application.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return command->execute(rest.mid(1));
}
