#pragma once

#include <QString>
#include <functional>

class DataFileOpener;
class Messenger;
struct AppState;

/// Admin ▸ Compact database and Admin ▸ Repair database: the question, the data
/// file closed, the work done on the closed file (Compaction, Repair), the file
/// opened shared again, and the outcome told. A failed reopen is told like a
/// failed open. Where the backup copy went is given to `status`.
class DataFileMaintenance {
public:
    DataFileMaintenance(AppState &state, Messenger &messenger, DataFileOpener &opener,
                        std::function<void(const QString &)> status);

    /// False when the user cancelled or the file could not be opened again.
    bool compact();
    bool repair();
    /// What repair() does once the user said OK: the file closed, repaired, opened
    /// shared again and the outcome told (one that failed before the reopen, which
    /// may fail for the same reason). Also what a damaged file found at the open
    /// is offered. False when the file could not be opened again.
    bool repairClosedFile();

private:
    bool ask(const QString &question);
    /// Shows the outcome, and where the backup copy went in the status line.
    void tell(const QString &result, const QString &backup);

    AppState &m_state;
    Messenger &m_messenger;
    DataFileOpener &m_opener;
    std::function<void(const QString &)> m_status;
};
