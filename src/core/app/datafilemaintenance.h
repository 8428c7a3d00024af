#pragma once

class DataFileOpener;
class DataFileNotices;
struct AppState;

/// Admin ▸ Compact database and Admin ▸ Repair database: the question, the data
/// file closed, the work done on the closed file (Compaction, Repair), the file
/// opened shared again, and the outcome told through the opener's notices. A failed
/// reopen is told like a failed open.
class DataFileMaintenance {
public:
    DataFileMaintenance(AppState &state, DataFileOpener &opener);

    /// False when the user cancelled or the file could not be opened again.
    bool compact();
    bool repair();
    /// What repair() does once the user said OK: the file closed, repaired, opened
    /// shared again and the outcome told (one that failed before the reopen, which
    /// may fail for the same reason). Also what a damaged file found at the open
    /// is offered. False when the file could not be opened again.
    bool repairClosedFile();

private:
    AppState &m_state;
    DataFileOpener &m_opener;
    DataFileNotices &m_notices;
};
