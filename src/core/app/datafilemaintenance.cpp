/*
 * Takes the data file away from the running program, has Compaction or Repair work on it while
 * closed, and opens it shared again. Both paths reset mainDb first and end in the opener's
 * sharedReopen, which has told the user and closed the main window whenever it returns false, so
 * nothing more is shown then.
 */
#include "core/app/datafilemaintenance.h"

#include "core/app/appstate.h"
#include "core/app/datafilenotices.h"
#include "core/app/datafileopener.h"
#include "core/data/compaction.h"
#include "core/data/repair.h"
#include "core/data/sharedlists.h"

DataFileMaintenance::DataFileMaintenance(AppState &state, DataFileOpener &opener)
    : m_state(state), m_opener(opener), m_notices(opener.notices())
{
}

bool DataFileMaintenance::compact()
{
    if (!m_notices.confirm(DataFileNotices::Work::Compact))
        return false;
    Compaction::Result outcome;
    DbError e;
    {
        DataFileNotices::Busy busy(m_notices);
        m_state.mainDb.reset();
        e = Compaction::run(m_state.fullDataPath(), m_state.clock.now(), &outcome);
    }
    if (!m_opener.sharedReopen())
        return false;
    m_notices.compacted(e, outcome.backup);
    return true;
}

bool DataFileMaintenance::repair()
{
    if (!m_notices.confirm(DataFileNotices::Work::Repair))
        return false;
    return repairClosedFile();
}

bool DataFileMaintenance::repairClosedFile()
{
    Repair::Report report;
    DbError e;
    {
        DataFileNotices::Busy busy(m_notices);
        m_state.mainDb.reset();
        // A copy that lost most of a table replaces the file only when the user says so.
        const auto acceptLoss = [this, &busy](const Repair::Report &loss) {
            // The question needs the normal pointer. restore() clears its flag, so the end of the
            // scope does not reset the pointer a second time.
            busy.restore();
            return m_notices.acceptLoss(loss);
        };
        e = Repair::run(m_state.fullDataPath(), m_state.clock.now(), acceptLoss, &report);
    }
    if (e)
        m_notices.repaired(e, report, {});
    if (!m_opener.sharedReopen())
        return false;
    // The error was told before the reopen. True here means only that the file is open again, not
    // that the repair worked.
    if (e)
        return true;
    // Rows were lost: what the windows share is read again from the file.
    std::optional<DbError> reload;
    if (!report.wasSound && !report.declined) {
        const SharedLists::Outcome lists = SharedLists::load(m_state.db(), m_state);
        if (lists.kind != SharedLists::Outcome::Loaded)
            reload = lists.error;
    }
    m_notices.repaired({}, report, reload);
    return true;
}
