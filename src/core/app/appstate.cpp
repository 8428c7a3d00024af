#include "core/app/appstate.h"

#include "core/data/server/serverprofile.h"

#include <QDir>
#include <QFileInfo>

QString AppState::fullDataPath() const
{
    // A file the user chose in another folder is named by its whole path.
    return QDir::isAbsolutePath(dataFileName) ? dataFileName : programFolder + dataFileName;
}

QString AppState::dataFileShortName() const
{
    if (ServerProfile::isProfile(dataFileName))
        return ServerProfile::nameOf(dataFileName);
    return QFileInfo(dataFileName).fileName();
}

void AppState::startFileAfresh()
{
    // Everything not named here is a value of the file, so one added later starts
    // afresh too.
    AppState fresh;
    fresh.programFolder = std::move(programFolder);
    fresh.dataFileName = std::move(dataFileName);
    fresh.mainDb = std::move(mainDb);
    fresh.userSettings = userSettings;
    fresh.clock = clock;
    *this = std::move(fresh);
}
