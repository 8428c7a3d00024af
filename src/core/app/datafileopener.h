#pragma once

#include "core/data/dberror.h"

class DataFileFrame;
class DataFileNotices;
struct AppState;

/// The open routine and the reopen operations of the data file: which file is
/// open, in which mode, and what the user is told when that fails. The main window
/// supplies the dialog and its own reactions through DataFileFrame, and the words
/// through DataFileNotices.
class DataFileOpener {
public:
    DataFileOpener(AppState &state, DataFileNotices &notices, DataFileFrame &frame);

    /// Lets the user choose a data file and opens it shared, loading AdminInfo,
    /// CategoryList and AccountList afresh. A file found damaged after an unclean
    /// close is offered the repair of Admin ▸ Repair database (which cannot be
    /// reached while no file is open); No ends as a failed open does. False when nothing changed (cancelled,
    /// same file) or the open failed; a failed open has told the user and closed
    /// the main window. A file without accounts is refused with a message, and the
    /// file in use before is opened again (at the first start the program ends).
    /// A server profile that is missing or cannot be read is refused the same
    /// way, before the file in use is let go.
    bool openRoutine();
    /// Reopens the data file exclusively. When another copy has it open: tells the
    /// user, reopens it shared and returns false.
    bool exclusiveReopen();
    /// Reopens the data file shared. A failure is told like a failed open and
    /// closes the main window.
    bool sharedReopen();

    DataFileNotices &notices() { return m_notices; }

private:
    enum class Loaded { Yes, NoAccounts, Failed };
    /// Opens the data file named by DataFileName shared and loads the shared lists
    /// into a state started afresh. A failed open has told the user and closed the
    /// main window, with `previous` back in DataFileName; a file without accounts
    /// is closed again and left to the caller.
    Loaded openAndLoad(const QString &previous);
    /// Loads the shared lists of the file just opened.
    Loaded loadLists(const QString &previous);
    /// True unless DataFileName names a server profile that is missing or cannot
    /// be read; then the user is told, `previous` is back in DataFileName, and at
    /// the first start the program ends.
    bool profileReadable(const QString &previous);
    void tellNoAccounts(const QString &name);
    /// Asks whether to repair the damaged file; Yes repairs it and opens it again.
    /// False when it stays closed (the main window closed).
    bool offerRepair(const DbError &damage);
    bool fatal(const DbError &error);

    AppState &m_state;
    DataFileNotices &m_notices;
    DataFileFrame &m_frame;
};
