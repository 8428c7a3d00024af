/*
 * Works out the program, data and help locations and lists the data files in a folder. Folders are
 * returned with a closing slash so that callers can append a file name directly.
 */
#include "core/app/appfolder.h"

#include "core/data/server/serverprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString AppFolder::withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString AppFolder::programFolder()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

bool AppFolder::folderFromEnvironment()
{
    return !qEnvironmentVariable("TALLYMAN_FOLDER").isEmpty();
}

QString AppFolder::dataFolder(const QString &chosen)
{
    const QString fromEnv = qEnvironmentVariable("TALLYMAN_FOLDER");
    // A variable set to an empty text counts as unset. Relative paths are resolved against the
    // current directory.
    if (!fromEnv.isEmpty())
        return withSlash(QDir(fromEnv).absolutePath());
    if (!chosen.isEmpty())
        return withSlash(QDir(chosen).absolutePath());
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString AppFolder::helpFile(const QString &programFolder)
{
    const QString name = QStringLiteral("Tlyhelp.html");
    const QString installed = QDir(programFolder).absoluteFilePath(QStringLiteral("../share/tallyman/") + name);
    // A copy beside the program wins. For a program in /opt/x/bin/ the other candidate is
    // /opt/x/share/tallyman/Tlyhelp.html; if neither exists, the path beside the program is
    // returned.
    if (!QFileInfo::exists(programFolder + name) && QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return programFolder + name;
}

QStringList AppFolder::dataFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QStringList AppFolder::dataSources(const QString &folder)
{
    // Name filters ignore case by default in QDir; the IgnoreCase flag affects only the sorting.
    return QDir(folder).entryList({QStringLiteral("*.mdb"), u'*' + QLatin1String(ServerProfile::Suffix)}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}
