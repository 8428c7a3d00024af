/*
 * Starts the program in two stages. The command line is checked under a short-lived core
 * application, which may end the process with exit code 0 for help or version and 2 for a bad
 * call. Otherwise the window application is created, and the main window gets the chosen file and
 * runs.
 */
#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {

void setNames()
{
    // The user's data folder is ~/.local/share/Tallyman.
    QCoreApplication::setApplicationName(QStringLiteral("Tallyman"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYMAN_VERSION));
}

/// The command line, read before any window exists, so --help and --version work
/// without a display. The data file named, or "" for the dialog; false to end with `exitCode`.
bool readCommandLine(int argc, char **argv, QString *file, int *exitCode)
{
    // Lives only until this function returns; Qt allows one application object at a time, so it
    // must be gone before main() creates the QApplication.
    QCoreApplication app(argc, argv);
    setNames();
    QCommandLineParser line;
    line.setApplicationDescription(
        QStringLiteral("Quotes, invoices and inventory for a small business. Without FILE the data-file dialog "
                       "lists the data files and server profiles of ~/.local/share/Tallyman (or of $TALLYMAN_FOLDER)."));
    line.addHelpOption();
    line.addVersionOption();
    line.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file (.mdb) or server profile (.tlyserver) to open."),
                               QStringLiteral("[FILE]"));
    // The platform's own options pass on to the windows.
    for (const char *name : {"platform", "style", "display", "geometry", "qwindowgeometry", "qwindowtitle"}) {
        // The value name makes the option take an argument. Without it, "offscreen" in "-platform
        // offscreen" would be read as FILE.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        line.addOption(qtOption);
    }
    // Lets "-platform" be read as one word and not as a run of single-letter options.
    line.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() only reports, where process() would print and exit by itself; help and version are
    // therefore handled below.
    if (!line.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "tallyman: %s\n", qPrintable(line.errorText()));
        *exitCode = 2;
        return false;
    }
    if (line.isSet(QStringLiteral("help")) || line.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(line.helpText()), stdout);
        *exitCode = 0;
        return false;
    }
    if (line.isSet(QStringLiteral("version"))) {
        std::printf("tallyman %s\n", TALLYMAN_VERSION);
        *exitCode = 0;
        return false;
    }
    const QStringList files = line.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "tallyman: one data file at most\n");
        *exitCode = 2;
        return false;
    }
    if (!files.isEmpty()) {
        // A folder or a missing path is refused here, before any window opens; a good one is
        // passed on as an absolute path.
        const QFileInfo named(files.first());
        if (!named.isFile()) {
            std::fprintf(stderr, "tallyman: %s is not a file\n", qPrintable(files.first()));
            *exitCode = 2;
            return false;
        }
        *file = named.absoluteFilePath();
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QString file;
    int exitCode = 0;
    if (!readCommandLine(argc, argv, &file, &exitCode))
        return exitCode;
    QApplication app(argc, argv);
    setNames();
    MainWindow frame;
    // Must come before run(); the name is still empty when no FILE was given.
    frame.setStartFile(file);
    return frame.run();
}
