#pragma once

#include "core/data/dberror.h"
#include "core/data/repair.h"

#include <QString>
#include <optional>

/// What the open routine and the data-file maintenance tell and ask the user. The
/// main window words them; the core only says which.
class DataFileNotices {
public:
    virtual ~DataFileNotices() = default;

    /// The hourglass on (true) or back to the normal pointer (false).
    virtual void setBusy(bool busy) = 0;

    /// The data file could not be opened, or opened again: the program ends.
    virtual void openFailed(const DbError &error) = 0;
    /// The server profile `name` is missing or cannot be read, so it is not used.
    virtual void profileUnreadable(const QString &name, const DbError &error) = 0;
    /// Data file `name` has no accounts, so it is not used.
    virtual void noAccounts(const QString &name) = 0;
    /// The categories could not be read; the file is used all the same.
    virtual void categoriesUnread(const DbError &error) = 0;
    /// The shared lists could not be read at `step`: the program ends.
    virtual void listsUnread(int step, const DbError &error) = 0;
    /// Another copy has the file open, so it cannot be opened exclusively.
    virtual void exclusiveRefused() = 0;
    /// Whether to repair the file found damaged at the open.
    virtual bool repairDamaged(const DbError &damage) = 0;

    enum class Work { Compact, Repair };
    /// Whether to go on with compacting or repairing the data file.
    virtual bool confirm(Work work) = 0;
    /// Whether a copy that lost rows may replace the data file.
    virtual bool acceptLoss(const Repair::Report &loss) = 0;
    /// Compaction ended: `error`, or done; `backup` names the backup copy, if any.
    virtual void compacted(const DbError &error, const QString &backup) = 0;
    /// Repair ended: `error`, or `report`; `reload` is set when the shared lists
    /// could not be read again after rows were lost.
    virtual void repaired(const DbError &error, const Repair::Report &report,
                          const std::optional<DbError> &reload) = 0;

    /// The hourglass for a scope; the normal pointer comes back on every exit path.
    class Busy {
    public:
        explicit Busy(DataFileNotices &notices) : m_notices(notices) { m_notices.setBusy(true); }
        ~Busy() { restore(); }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
        void restore()
        {
            if (m_on) {
                m_on = false;
                m_notices.setBusy(false);
            }
        }

    private:
        DataFileNotices &m_notices;
        bool m_on = true;
    };
};
