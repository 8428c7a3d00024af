#include "core/app/appfolder.h"

#include <QCoreApplication>
#include <QDir>

QString AppFolder::withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString AppFolder::programFolder()
{
    const QString fromEnv = qEnvironmentVariable("TALLYMAN_FOLDER");
    if (!fromEnv.isEmpty())
        return withSlash(QDir(fromEnv).absolutePath());
    return withSlash(QCoreApplication::applicationDirPath());
}
