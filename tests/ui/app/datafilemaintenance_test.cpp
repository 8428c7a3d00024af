/*
 * Runs compaction and repair on a real data file in a temporary folder and checks the messages,
 * the backup copies and the state of the file afterwards. SetUp() creates the file with the data
 * tool and opens it through DataFileOpener, the same object DataFileMaintenance is given. Answers
 * to questions are queued on the recording messenger before a call and are used up in order. Tests
 * that damage or move the file close the open database first, then leave it to the maintenance
 * routine to open it again.
 */
#include "core/app/appstate.h"
#include "core/app/datafilemaintenance.h"
#include "core/app/datafileopener.h"
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"
#include "support/recordingframe.h"
#include "support/recordingmessenger.h"
#include "ui/app/datafilemessages.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Admin ▸ Compact database and Admin ▸ Repair database as the main window runs them.
namespace {

class Maintenance : public ::testing::Test {
protected:
    // The order matters. The file must exist and its name must be queued before openRoutine()
    // runs. The clock is fixed so that stamps and backup names are predictable, and the messenger
    // is cleared last so that each test counts its own messages from zero.
    void SetUp() override
    {
        m_state.programFolder = m_dir.path() + u'/';
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path()}, nullptr, &err), 0) << err.toStdString();
        m_frame.picks.push_back(QStringLiteral("tlydata.mdb"));
        ASSERT_TRUE(m_opener.openRoutine());
        m_state.clock.setFixed(QDateTime(QDate(2026, 12, 22), QTime(14, 30, 5)));
        m_messenger.clear();
    }
    QString path() const { return m_state.programFolder + QStringLiteral("tlydata.mdb"); }
    // Looks up where SQLite keeps the first page of each named table or index, in the order of the
    // names. The database must still be open, so call this before resetting mainDb.
    QList<int> rootPages(const QStringList &names)
    {
        QList<int> out;
        for (const QString &name : names) {
            QVariant root;
            EXPECT_FALSE(m_state.db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}, &root));
            out << root.toInt();
        }
        return out;
    }
    // Null until a compaction has succeeded; a repair leaves it null. The tests use it to tell
    // which of the two really happened.
    QVariant lastCompress()
    {
        QVariant v;
        EXPECT_FALSE(m_state.db().scalar(QStringLiteral("SELECT LastCompress FROM Admin"), {}, &v));
        return v;
    }

    // The members below hold references to earlier ones, so the order of declaration matters:
    // m_opener needs the state, the notices and the frame, and m_maintenance needs m_opener.
    // Destruction runs backwards, so the folder goes last, after the state has let go of its
    // database.
    QTemporaryDir m_dir;
    AppState m_state;
    RecordingMessenger m_messenger;
    RecordingFrame m_frame{m_state};
    QStringList m_statuses;
    DataFileMessages m_notices{m_messenger, [this](const QString &s) { m_statuses << s; }};
    DataFileOpener m_opener{m_state, m_notices, m_frame};
    DataFileMaintenance m_maintenance{m_state, m_opener};
};

TEST_F(Maintenance, CancellingEitherQuestionLeavesTheFileOpenAndUntouched)
{
    const QByteArray before = FileDamage::hash(path());
    // The same pointer afterwards shows that cancelling does not close and reopen the database.
    Database *open = m_state.mainDb.get();
    m_messenger.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(m_maintenance.compact());
    m_messenger.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(m_maintenance.repair());
    EXPECT_EQ(m_state.mainDb.get(), open);
    EXPECT_EQ(FileDamage::hash(path()), before);
    ASSERT_EQ(m_messenger.shown.size(), 2);
    EXPECT_EQ(m_messenger.shown[0].text, QStringLiteral("This option compacts the database. You may want to backup the "
                                                      "database before proceeding."));
    EXPECT_EQ(m_messenger.shown[1].text, QStringLiteral("This option repairs a damaged database due to powersurges, etc. "
                                                      "Compact the database after repair is done."));
    for (const auto &s : m_messenger.shown) {
        EXPECT_EQ(s.title, QStringLiteral("Wait"));
        EXPECT_EQ(s.buttons, MsgButtons::OkCancel);
    }
    // The backup folder is not made before the user has agreed.
    EXPECT_FALSE(QFileInfo::exists(m_state.programFolder + QStringLiteral("Backups")));
}

TEST_F(Maintenance, CompactionCompletesReopensSharedAndTellsWhereTheBackupWent)
{
    // No answer is queued, and the recording messenger's default lets the compaction go ahead.
    EXPECT_TRUE(m_maintenance.compact());
    EXPECT_EQ(m_messenger.lastText(), QStringLiteral("Completed"));
    ASSERT_TRUE(m_state.mainDb);
    EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Shared);
    EXPECT_EQ(lastCompress().toString(), QStringLiteral("2026-12-22 14:30:05"));
    // The fixed time 14:30:05 appears in the backup's name as 143005, without the colons.
    EXPECT_EQ(m_statuses, QStringList{QStringLiteral("Backup copy: ") + m_dir.path()
                                    + QStringLiteral("/Backups/tlydata 2026-12-22 143005.mdb")});
    EXPECT_FALSE(m_messenger.busy);
}

TEST_F(Maintenance, ACompactionRefusedByASecondCopyIsAnErrorNotCompleted)
{
    // Holds the file from a second process for as long as this object lives, so it must stay in
    // scope across compact().
    OtherProcess other(path());
    ASSERT_TRUE(other.holding());
    // True does not mean that the compaction worked, but that the routine ran and the file is open
    // again. Cancelling, or failing to reopen, gives false.
    EXPECT_TRUE(m_maintenance.compact());
    EXPECT_TRUE(m_messenger.lastText().startsWith(QStringLiteral("Error:Couldn't use"))) << m_messenger.lastText().toStdString();
    EXPECT_EQ(m_messenger.shown.last().icon, MsgIcon::Information);
    ASSERT_TRUE(m_state.mainDb);
    EXPECT_TRUE(lastCompress().isNull());
    // The backup notice belongs to a successful run, so a refused one leaves no status text.
    EXPECT_TRUE(m_statuses.isEmpty());
}

TEST_F(Maintenance, RepairOfASoundFileSaysSo)
{
    EXPECT_TRUE(m_maintenance.repair());
    EXPECT_EQ(m_messenger.lastText(), QStringLiteral("The data file is sound; its indexes were rebuilt."));
    ASSERT_TRUE(m_state.mainDb);
    EXPECT_TRUE(lastCompress().isNull());
    EXPECT_EQ(m_statuses.size(), 1);
}

TEST_F(Maintenance, RepairOfADamagedFileReadsTheSharedListsAgain)
{
    for (const char *name : {"ACME", "BETA"})
        ASSERT_FALSE(m_state.db().execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {QString::fromLatin1(name)}));
    // The account names, and their index which also holds every name.
    const QList<int> pages = rootPages({QStringLiteral("AccountNames"), QStringLiteral("ux_AccountNames_Name")});
    // Closed first, because the pages are overwritten directly in the file, behind the database's
    // back.
    m_state.mainDb.reset();
    for (const int page : pages)
        FileDamage::zeroPage(path(), page);

    // Ok answers the opening question and Yes the one about replacing the file. The third message
    // is the outcome.
    m_messenger.answer(MsgAnswer::Ok);
    m_messenger.answer(MsgAnswer::Yes);
    EXPECT_TRUE(m_maintenance.repair());
    // Nothing can tell how many names were lost: the user is asked before the file is replaced.
    ASSERT_EQ(m_messenger.shown.size(), 3);
    EXPECT_EQ(m_messenger.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(m_messenger.shown[1].text.contains(QStringLiteral("accounts 0 (how many it held is not known)")))
        << m_messenger.shown[1].text.toStdString();
    // SQLite's own wording for a damaged file must not reach the user.
    EXPECT_FALSE(m_messenger.shown[1].text.contains(QStringLiteral("malformed")));
    EXPECT_TRUE(m_messenger.lastText().contains(QStringLiteral("accounts 0"))) << m_messenger.lastText().toStdString();
    ASSERT_TRUE(m_state.mainDb);
    // The lost names are made afresh, so the file can still be opened.
    EXPECT_EQ(m_state.accountList, QStringList{QStringLiteral("GENERAL")});
    EXPECT_EQ(m_state.db().integrityProblems(), QString());
    EXPECT_TRUE(QFileInfo::exists(m_state.programFolder + QStringLiteral("Backups/tlydata 2026-12-22 143005 damaged.mdb")));
}

TEST_F(Maintenance, RepairThatWouldLoseATableKeepsTheFileWhenTheUserSaysNo)
{
    // Both the table and its index are wiped, since the names could otherwise be read back from
    // the index.
    const QList<int> pages = rootPages({QStringLiteral("AccountNames"), QStringLiteral("ux_AccountNames_Name")});
    m_state.mainDb.reset();
    for (const int page : pages)
        FileDamage::zeroPage(path(), page);
    // Taken after the damage, so the later comparison shows that the damaged file itself was left
    // alone.
    const QByteArray before = FileDamage::hash(path());

    m_messenger.answer(MsgAnswer::Ok);
    m_messenger.answer(MsgAnswer::No);
    EXPECT_TRUE(m_maintenance.repair());
    EXPECT_EQ(m_messenger.lastText(), QStringLiteral("The data file was left as it is."));
    EXPECT_FALSE(m_messenger.busy);
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_FALSE(QFileInfo::exists(m_state.programFolder + QStringLiteral("Backups")));
    // The exact list shows that the attempted repair left no working copy behind.
    EXPECT_EQ(QDir(m_state.programFolder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("tlydata.ldb"), QStringLiteral("tlydata.mdb")}));
}

TEST_F(Maintenance, AFailedReopenIsToldLikeAFailedOpen)
{
    // The file is gone by the time it is opened again.
    const QString moved = m_state.programFolder + QStringLiteral("moved.bin");
    m_messenger.answer(MsgAnswer::Ok);
    // Lets go of the file before it is renamed, so compact() starts with no database open and
    // finds nothing at the path.
    m_state.mainDb.reset();
    ASSERT_TRUE(QFile::rename(path(), moved));
    EXPECT_FALSE(m_maintenance.compact());
    EXPECT_FALSE(m_state.mainDb);
    // When the file cannot be opened again, the main window is closed, once.
    EXPECT_EQ(m_frame.mainClosed, 1);
    EXPECT_TRUE(m_messenger.lastText().startsWith(QStringLiteral("FATAL Database Error: "))) << m_messenger.lastText().toStdString();
}

} // namespace
