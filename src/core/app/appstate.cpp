#include "core/app/appstate.h"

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
    fresh.messenger = messenger;
    *this = std::move(fresh);
}
