/*
 * Switches the program from one data file to another and changes the mode of the open one.
 * openRoutine lets the frame put a choice into dataFileName, checks it, closes the child windows
 * and calls openAndLoad, which opens the file and passes on to loadLists. The earlier name travels
 * along as `previous`, so a refused choice can be undone. The exclusive and shared reopen keep the
 * name and only replace mainDb.
 */
#include "core/app/datafileopener.h"

#include "core/app/appstate.h"
#include "core/app/datafileframe.h"
#include "core/app/datafilemaintenance.h"
#include "core/app/datafilenotices.h"
#include "core/data/server/serverprofile.h"
#include "core/data/sharedlists.h"

DataFileOpener::DataFileOpener(AppState &state, DataFileNotices &notices, DataFileFrame &frame)
    : m_state(state), m_notices(notices), m_frame(frame)
{
}

// The file is closed and the pointer is normal before the message appears, and the main window
// closes last. The result is false so that a caller can return it directly.
bool DataFileOpener::fatal(const DbError &error)
{
    m_state.mainDb.reset();
    m_notices.setBusy(false);
    m_notices.openFailed(error);
    m_frame.closeMainWindow();
    return false;
}

bool DataFileOpener::openRoutine()
{
    // The dialog overwrites dataFileName, so the old name is kept here. An empty one means no file
    // was in use, and then there is nothing to fall back on.
    const QString previous = m_state.dataFileName;
    const bool firstOpen = previous.isEmpty();
    m_frame.pickDataFile();
    if (m_state.dataFileName.isEmpty()) {
        m_state.dataFileName = previous;
        return false;
    }
    if (m_state.dataFileName == previous)
        return false;
    if (!profileReadable(previous))
        return false;

    DataFileNotices::Busy busy(m_notices);
    if (!firstOpen)
        m_frame.closeChildWindows();

    const QString chosen = m_state.dataFileName;
    Loaded outcome = openAndLoad(previous);
    if (outcome == Loaded::NoAccounts && !firstOpen) {
        // The file in use before stays in use.
        tellNoAccounts(chosen);
        m_state.dataFileName = previous;
        // tellNoAccounts has put the pointer back to normal, so the second load needs an hourglass
        // of its own.
        DataFileNotices::Busy again(m_notices);
        outcome = openAndLoad(previous);
    }
    // Reached at the first open, or when the earlier file turns out to have no accounts either.
    if (outcome == Loaded::NoAccounts) {
        tellNoAccounts(m_state.dataFileName);
        m_state.dataFileName = previous;
        m_frame.closeMainWindow();
        return false;
    }
    // After a fallback the outcome can be Yes for the earlier file. Comparing the names makes the
    // result false then, because the choice was not opened.
    return outcome == Loaded::Yes && m_state.dataFileName == chosen;
}

bool DataFileOpener::profileReadable(const QString &previous)
{
    if (!ServerProfile::isProfile(m_state.dataFileName))
        return true;
    // Read before the file in use is let go, so a profile that cannot be used keeps it.
    ServerProfile profile;
    const DbError error = ServerProfile::read(m_state.fullDataPath(), &profile);
    if (!error)
        return true;
    m_notices.profileUnreadable(ServerProfile::nameOf(m_state.dataFileName), error);
    m_state.dataFileName = previous;
    if (previous.isEmpty())
        m_frame.closeMainWindow();
    return false;
}

void DataFileOpener::tellNoAccounts(const QString &name)
{
    m_notices.setBusy(false);
    m_notices.noAccounts(name);
}

DataFileOpener::Loaded DataFileOpener::openAndLoad(const QString &previous)
{
    // The old file is let go before the new one is opened, so a failure never
    // leaves two files held, and nothing of it survives into the new one.
    m_state.mainDb.reset();
    m_state.startFileAfresh();
    DbError error;
    m_state.mainDb = Database::open(m_state.fullDataPath(), Database::Mode::Shared, &error);
    // Damage is the one open error with a way on: after a successful repair sharedReopen has set
    // mainDb again, so loadLists below has an open file.
    if (!m_state.mainDb && error.number == DbError::Damaged) {
        if (!offerRepair(error))
            return Loaded::Failed;
    } else if (!m_state.mainDb) {
        fatal(error);
        return Loaded::Failed;
    }
    return loadLists(previous);
}

DataFileOpener::Loaded DataFileOpener::loadLists(const QString &previous)
{
    const SharedLists::Outcome loaded = SharedLists::load(*m_state.mainDb, m_state);
    // Unread categories are told but do not stop the load, which is decided by `kind` alone.
    if (loaded.categoryError)
        m_notices.categoriesUnread(loaded.categoryError);
    switch (loaded.kind) {
    case SharedLists::Outcome::Failed:
        m_notices.setBusy(false);
        m_state.dataFileName = previous;
        m_state.mainDb.reset();
        m_notices.listsUnread(loaded.step, loaded.error);
        m_frame.closeMainWindow();
        return Loaded::Failed;
    // Nothing is told here, since only openRoutine knows whether an earlier file can take over.
    case SharedLists::Outcome::NoAccounts:
        m_state.mainDb.reset();
        return Loaded::NoAccounts;
    case SharedLists::Outcome::Loaded:
        break;
    }
    m_frame.dataFileOpened();
    return Loaded::Yes;
}

bool DataFileOpener::offerRepair(const DbError &damage)
{
    m_notices.setBusy(false);
    if (!m_notices.repairDamaged(damage)) {
        m_frame.closeMainWindow();
        return false;
    }
    return DataFileMaintenance(m_state, *this).repairClosedFile();
}

bool DataFileOpener::exclusiveReopen()
{
    m_state.mainDb.reset();
    DbError error;
    m_state.mainDb = Database::open(m_state.fullDataPath(), Database::Mode::Exclusive, &error);
    if (m_state.mainDb)
        return true;
    m_notices.exclusiveRefused();
    // The result is dropped because the answer is false either way. If this fails too,
    // sharedReopen has already told the user and closed the main window.
    sharedReopen();
    return false;
}

bool DataFileOpener::sharedReopen()
{
    m_state.mainDb.reset();
    DbError error;
    m_state.mainDb = Database::open(m_state.fullDataPath(), Database::Mode::Shared, &error);
    if (!m_state.mainDb)
        return fatal(error);
    return true;
}
