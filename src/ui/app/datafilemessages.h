#pragma once

#include "core/app/datafilenotices.h"

#include <functional>

class Messenger;

/// The words of the open routine and of Admin ▸ Compact and Repair database, in
/// message boxes; where a backup copy went goes to the status line.
class DataFileMessages : public DataFileNotices {
public:
    DataFileMessages(Messenger &messenger, std::function<void(const QString &)> status);

    void setBusy(bool busy) override;
    void openFailed(const DbError &error) override;
    void profileUnreadable(const QString &name, const DbError &error) override;
    void noAccounts(const QString &name) override;
    void categoriesUnread(const DbError &error) override;
    void listsUnread(int step, const DbError &error) override;
    void exclusiveRefused() override;
    bool repairDamaged(const DbError &damage) override;
    bool confirm(Work work) override;
    bool acceptLoss(const Repair::Report &loss) override;
    void compacted(const DbError &error, const QString &backup) override;
    void repaired(const DbError &error, const Repair::Report &report, const std::optional<DbError> &reload) override;

private:
    /// Shows the outcome, and where the backup copy went in the status line.
    void tell(const QString &result, const QString &backup);

    Messenger &m_messenger;
    std::function<void(const QString &)> m_status;
};
