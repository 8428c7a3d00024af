#include "core/app/appstate.h"

#include <QDir>
#include <QFileInfo>

QString AppState::fullDataPath() const
{
    // A file the user chose in another folder is named by its whole path.
    return QDir::isAbsolutePath(DataFileName) ? DataFileName : ProgramFolder + DataFileName;
}

QString AppState::dataFileShortName() const
{
    return QFileInfo(DataFileName).fileName();
}

void AppState::startFileAfresh()
{
    // Everything not named here is a value of the file, so one added later starts
    // afresh too.
    AppState fresh;
    fresh.ProgramFolder = std::move(ProgramFolder);
    fresh.DataFileName = std::move(DataFileName);
    fresh.MainDb = std::move(MainDb);
    fresh.UserSettings = UserSettings;
    fresh.clock = clock;
    *this = std::move(fresh);
}
