#include "core/app/datafilemaintenance.h"

#include "core/app/appstate.h"
#include "core/app/datafileopener.h"
#include "core/common/messenger.h"
#include "core/data/compaction.h"
#include "core/data/repair.h"
#include "core/data/sharedlists.h"

DataFileMaintenance::DataFileMaintenance(AppState &state, Messenger &messenger, DataFileOpener &opener,
                                         std::function<void(const QString &)> status)
    : m_state(state), m_messenger(messenger), m_opener(opener), m_status(std::move(status))
{
}

bool DataFileMaintenance::ask(const QString &question)
{
    return m_messenger.show(question, QStringLiteral("Wait"), MsgIcon::Information, MsgButtons::OkCancel)
           == MsgAnswer::Ok;
}

void DataFileMaintenance::tell(const QString &result, const QString &backup)
{
    if (!backup.isEmpty() && m_status)
        m_status(QStringLiteral("Backup copy: ") + backup);
    m_messenger.show(result, QString(), MsgIcon::Information);
}

bool DataFileMaintenance::compact()
{
    if (!ask(QStringLiteral("This option compacts the database. You may want to back")
             + QStringLiteral("up the database before proceeding.")))
        return false;
    QString result;
    Compaction::Result outcome;
    {
        BusyPointer busy(m_messenger);
        m_state.MainDb.reset();
        const DbError e = Compaction::run(m_state.fullDataPath(), m_state.clock.now(), &outcome);
        result = e ? QStringLiteral("Error:") + e.description : QStringLiteral("Completed");
    }
    if (!m_opener.sharedReopen())
        return false;
    tell(result, outcome.backup);
    return true;
}

bool DataFileMaintenance::repair()
{
    if (!ask(QStringLiteral("This option repairs a damaged database due to power")
             + QStringLiteral("surges, etc. Compact the database after repair is done.")))
        return false;
    return repairClosedFile();
}

bool DataFileMaintenance::repairClosedFile()
{
    QString result;
    Repair::Report report;
    DbError e;
    {
        BusyPointer busy(m_messenger);
        m_state.MainDb.reset();
        // A copy that lost most of a table replaces the file only when the user says so.
        const auto acceptLoss = [this, &busy](const Repair::Report &loss) {
            busy.restore();
            return m_messenger.show(loss.lossText() + QStringLiteral("\n\nReplace the data file with what could be "
                                                                     "read? The damaged file is kept in the Backups "
                                                                     "folder. No leaves the data file as it is."),
                                    QStringLiteral("Repair"), MsgIcon::Exclamation, MsgButtons::YesNo)
                   == MsgAnswer::Yes;
        };
        e = Repair::run(m_state.fullDataPath(), m_state.clock.now(), acceptLoss, &report);
        result = e ? QStringLiteral("Error:") + e.description : report.text();
    }
    if (e)
        tell(result, report.backup);
    if (!m_opener.sharedReopen())
        return false;
    if (e)
        return true;
    // Rows were lost: what the windows share is read again from the file.
    if (!report.wasSound && !report.declined) {
        const SharedLists::Outcome lists = SharedLists::load(m_state.db(), m_state);
        if (lists.kind != SharedLists::Outcome::Loaded)
            result += QStringLiteral("\nError:") + lists.error.description;
    }
    tell(result, report.backup);
    return true;
}
