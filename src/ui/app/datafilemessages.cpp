/*
 * Turns the outcomes and questions of opening, compacting and repairing a data file into message
 * boxes shown through one Messenger. Notices return nothing, while the questions hand back a bool
 * that is true only for the agreeing button. compacted and repaired each build a result text and
 * end in tell, which gives the backup's place to the status callback and the result to a box. Only
 * a reference to the messenger is kept, so it has to outlive this object.
 */
#include "ui/app/datafilemessages.h"

#include "paint/messenger.h"

DataFileMessages::DataFileMessages(Messenger &messenger, std::function<void(const QString &)> status)
    : m_messenger(messenger), m_status(std::move(status))
{
}

void DataFileMessages::setBusy(bool busy)
{
    m_messenger.setBusy(busy);
}

void DataFileMessages::openFailed(const DbError &error)
{
    m_messenger.alert(QStringLiteral("FATAL Database Error: ") + error.description, QStringLiteral("ERROR"),
                      MsgIcon::Exclamation);
}

void DataFileMessages::profileUnreadable(const QString &name, const DbError &error)
{
    // Both values go in through one arg call, so a "%2" inside a profile name is not taken for a
    // placeholder, as it would be with chained calls.
    QString text = QStringLiteral("The server profile '%1' cannot be used. %2").arg(name, error.description);
    // The reminder of the format is left out when the file was not found, as there are then no
    // lines that could be wrong.
    if (error.number != DbError::FileNotFound)
        text += QStringLiteral("\n\nEach line of a profile is \"key = value\", with the keys host, port, dbname, user, "
                               "sslmode and sslrootcert; the password is never kept in it.");
    m_messenger.alert(text, QString(), MsgIcon::Exclamation);
}

void DataFileMessages::noAccounts(const QString &name)
{
    m_messenger.alert(QStringLiteral("The data file '%1' has no accounts, so it cannot be used.").arg(name), QString(),
                      MsgIcon::Information);
}

void DataFileMessages::categoriesUnread(const DbError &error)
{
    m_messenger.alert(QStringLiteral("Could not read categories:") + error.description);
}

void DataFileMessages::listsUnread(int step, const DbError &error)
{
    m_messenger.show(QStringLiteral("ERROR: %1 - corrupt or invalid Database. Sys msg: ").arg(step)
                     + error.description);
}

void DataFileMessages::exclusiveRefused()
{
    m_messenger.alert(QStringLiteral("Need exclusive access to database, other users on system."));
}

bool DataFileMessages::repairDamaged(const DbError &damage)
{
    return m_messenger.alert(damage.description + QStringLiteral("\n\nRepair it now?"), QStringLiteral("ERROR"),
                             MsgIcon::Exclamation, MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

bool DataFileMessages::confirm(Work work)
{
    const QString question =
        work == Work::Compact
            ? QStringLiteral("This option compacts the database. You may want to back")
                  + QStringLiteral("up the database before proceeding.")
            : QStringLiteral("This option repairs a damaged database due to power")
                  + QStringLiteral("surges, etc. Compact the database after repair is done.");
    return m_messenger.show(question, QStringLiteral("Wait"), MsgIcon::Information, MsgButtons::OkCancel)
           == MsgAnswer::Ok;
}

bool DataFileMessages::acceptLoss(const Repair::Report &loss)
{
    return m_messenger.show(loss.lossText() + QStringLiteral("\n\nReplace the data file with what could be read? The "
                                                             "damaged file is kept in the Backups folder. No leaves "
                                                             "the data file as it is."),
                            QStringLiteral("Repair"), MsgIcon::Exclamation, MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

void DataFileMessages::compacted(const DbError &error, const QString &backup)
{
    tell(error ? QStringLiteral("Error:") + error.description : QStringLiteral("Completed"), backup);
}

void DataFileMessages::repaired(const DbError &error, const Repair::Report &report,
                                const std::optional<DbError> &reload)
{
    // An error that tests true means the work failed, and its description then takes the place of
    // the report. A repair that worked but could not be reloaded shows the report's text first and
    // the reload's error on a line below it.
    QString result = error ? QStringLiteral("Error:") + error.description : report.text();
    if (reload)
        result += QStringLiteral("\nError:") + reload->description;
    tell(result, report.backup);
}

void DataFileMessages::tell(const QString &result, const QString &backup)
{
    // Calling an empty std::function throws, so m_status is tested as well as the path. The status
    // is set ahead of the box, and an empty path leaves the status line as it was.
    if (!backup.isEmpty() && m_status)
        m_status(QStringLiteral("Backup copy: ") + backup);
    m_messenger.show(result, QString(), MsgIcon::Information);
}
