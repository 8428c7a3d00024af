#include "core/app/datafileopener.h"

#include "core/app/appstate.h"
#include "core/app/datafileframe.h"
#include "core/app/datafilemaintenance.h"
#include "core/common/messenger.h"
#include "core/data/sharedlists.h"

DataFileOpener::DataFileOpener(AppState &state, Messenger &messenger, DataFileFrame &frame)
    : m_state(state), m_messenger(messenger), m_frame(frame)
{
}

bool DataFileOpener::fatal(const DbError &error)
{
    m_state.MainDb.reset();
    m_messenger.setBusy(false);
    m_messenger.alert(QStringLiteral("FATAL Database Error: ") + error.description, QStringLiteral("ERROR"),
                      MsgIcon::Exclamation);
    m_frame.closeMainWindow();
    return false;
}

bool DataFileOpener::openRoutine()
{
    const QString previous = m_state.DataFileName;
    const bool firstOpen = previous.isEmpty();
    m_frame.pickDataFile();
    if (m_state.DataFileName.isEmpty()) {
        m_state.DataFileName = previous;
        return false;
    }
    if (m_state.DataFileName == previous)
        return false;

    BusyPointer busy(m_messenger);
    if (!firstOpen)
        m_frame.closeChildWindows();

    const QString chosen = m_state.DataFileName;
    Loaded outcome = openAndLoad(previous);
    if (outcome == Loaded::NoAccounts && !firstOpen) {
        // The file in use before stays in use.
        tellNoAccounts(chosen);
        m_state.DataFileName = previous;
        BusyPointer again(m_messenger);
        outcome = openAndLoad(previous);
    }
    if (outcome == Loaded::NoAccounts) {
        tellNoAccounts(m_state.DataFileName);
        m_state.DataFileName = previous;
        m_frame.closeMainWindow();
        return false;
    }
    return outcome == Loaded::Yes && m_state.DataFileName == chosen;
}

void DataFileOpener::tellNoAccounts(const QString &name)
{
    m_messenger.setBusy(false);
    m_messenger.alert(noAccounts(name), QString(), MsgIcon::Information);
}

DataFileOpener::Loaded DataFileOpener::openAndLoad(const QString &previous)
{
    // The old file is let go before the new one is opened, so a failure never
    // leaves two files held, and nothing of it survives into the new one.
    m_state.MainDb.reset();
    m_state.startFileAfresh();
    DbError error;
    m_state.MainDb = Database::open(m_state.fullDataPath(), Database::Mode::Shared, &error);
    if (!m_state.MainDb && error.number == DbError::Damaged) {
        if (!offerRepair(error))
            return Loaded::Failed;
    } else if (!m_state.MainDb) {
        fatal(error);
        return Loaded::Failed;
    }

    const SharedLists::Outcome loaded = SharedLists::load(*m_state.MainDb, m_state);
    if (loaded.categoryError)
        m_messenger.alert(QStringLiteral("Could not read categories:") + loaded.categoryError.description);
    switch (loaded.kind) {
    case SharedLists::Outcome::Failed:
        m_messenger.setBusy(false);
        m_state.DataFileName = previous;
        m_state.MainDb.reset();
        m_messenger.show(QStringLiteral("ERROR: %1 - corrupt or invalid Database. Sys msg: ").arg(loaded.step)
                         + loaded.error.description);
        m_frame.closeMainWindow();
        return Loaded::Failed;
    case SharedLists::Outcome::NoAccounts:
        m_state.MainDb.reset();
        return Loaded::NoAccounts;
    case SharedLists::Outcome::Loaded:
        break;
    }
    m_frame.dataFileOpened();
    return Loaded::Yes;
}

bool DataFileOpener::offerRepair(const DbError &damage)
{
    m_messenger.setBusy(false);
    if (m_messenger.alert(damage.description + QStringLiteral("\n\nRepair it now?"), QStringLiteral("ERROR"),
                          MsgIcon::Exclamation, MsgButtons::YesNo)
        != MsgAnswer::Yes) {
        m_frame.closeMainWindow();
        return false;
    }
    return DataFileMaintenance(m_state, m_messenger, *this, {}).repairClosedFile();
}

bool DataFileOpener::exclusiveReopen()
{
    m_state.MainDb.reset();
    DbError error;
    m_state.MainDb = Database::open(m_state.fullDataPath(), Database::Mode::Exclusive, &error);
    if (m_state.MainDb)
        return true;
    m_messenger.alert(exclusiveRefused());
    sharedReopen();
    return false;
}

bool DataFileOpener::sharedReopen()
{
    m_state.MainDb.reset();
    DbError error;
    m_state.MainDb = Database::open(m_state.fullDataPath(), Database::Mode::Shared, &error);
    if (!m_state.MainDb)
        return fatal(error);
    return true;
}
