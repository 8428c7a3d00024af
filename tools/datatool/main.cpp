#include "datatool/command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace {
int usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const auto &c : Command::all())
        std::fprintf(stderr, "  tallyman-data %s\n", qPrintable(c->usage()));
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    Command *command = Command::find(QString::fromLocal8Bit(argv[1]));
    if (!command)
        return usage();
    std::unique_ptr<QCoreApplication> app;
    if (command->needsGui()) {
        // Documents are drawn off screen; no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return command->run(app->arguments().mid(2));
}
