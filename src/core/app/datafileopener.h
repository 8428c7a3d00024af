#pragma once

#include "core/data/dberror.h"

class DataFileFrame;
class Messenger;
struct AppState;

/// The open routine and the reopen operations of the data file: which file is
/// open, in which mode, and what the user is told when that fails. The main window
/// supplies the dialog and its own reactions through DataFileFrame.
class DataFileOpener {
public:
    DataFileOpener(AppState &state, Messenger &messenger, DataFileFrame &frame);

    /// Lets the user choose a data file and opens it shared, loading AdminInfo,
    /// CategoryList and AccountList. False when nothing changed (cancelled, same
    /// file) or the open failed; a failed open has told the user and closed the
    /// main window.
    bool openRoutine();
    /// Reopens the data file exclusively. When another copy has it open: tells the
    /// user, reopens it shared and returns false.
    bool exclusiveReopen();
    /// Reopens the data file shared. A failure is told like a failed open and
    /// closes the main window.
    bool sharedReopen();

    static QString exclusiveRefused() { return QStringLiteral("Need exclusive access to database, other users on system."); }

private:
    bool fatal(const DbError &error);

    AppState &m_state;
    Messenger &m_messenger;
    DataFileFrame &m_frame;
};
