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
    void SetUp() override
    {
        state.ProgramFolder = m_dir.path() + u'/';
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path()}, nullptr, &err), 0) << err.toStdString();
        frame.picks.push_back(QStringLiteral("tlydata.mdb"));
        ASSERT_TRUE(opener.openRoutine());
        state.clock.setFixed(QDateTime(QDate(2026, 12, 22), QTime(14, 30, 5)));
        messenger.clear();
    }
    QString path() const { return state.ProgramFolder + QStringLiteral("tlydata.mdb"); }
    QList<int> rootPages(const QStringList &names)
    {
        QList<int> out;
        for (const QString &name : names) {
            QVariant root;
            EXPECT_FALSE(state.db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}, &root));
            out << root.toInt();
        }
        return out;
    }
    QVariant lastCompress()
    {
        QVariant v;
        EXPECT_FALSE(state.db().scalar(QStringLiteral("SELECT LastCompress FROM Admin"), {}, &v));
        return v;
    }

    QTemporaryDir m_dir;
    AppState state;
    RecordingMessenger messenger;
    RecordingFrame frame{state};
    QStringList statuses;
    DataFileMessages notices{messenger, [this](const QString &s) { statuses << s; }};
    DataFileOpener opener{state, notices, frame};
    DataFileMaintenance maintenance{state, opener};
};

TEST_F(Maintenance, CancellingEitherQuestionLeavesTheFileOpenAndUntouched)
{
    const QByteArray before = FileDamage::hash(path());
    Database *open = state.MainDb.get();
    messenger.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(maintenance.compact());
    messenger.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(maintenance.repair());
    EXPECT_EQ(state.MainDb.get(), open);
    EXPECT_EQ(FileDamage::hash(path()), before);
    ASSERT_EQ(messenger.shown.size(), 2);
    EXPECT_EQ(messenger.shown[0].text, QStringLiteral("This option compacts the database. You may want to backup the "
                                                      "database before proceeding."));
    EXPECT_EQ(messenger.shown[1].text, QStringLiteral("This option repairs a damaged database due to powersurges, etc. "
                                                      "Compact the database after repair is done."));
    for (const auto &s : messenger.shown) {
        EXPECT_EQ(s.title, QStringLiteral("Wait"));
        EXPECT_EQ(s.buttons, MsgButtons::OkCancel);
    }
    EXPECT_FALSE(QFileInfo::exists(state.ProgramFolder + QStringLiteral("Backups")));
}

TEST_F(Maintenance, CompactionCompletesReopensSharedAndTellsWhereTheBackupWent)
{
    EXPECT_TRUE(maintenance.compact());
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Completed"));
    ASSERT_TRUE(state.MainDb);
    EXPECT_EQ(state.MainDb->mode(), Database::Mode::Shared);
    EXPECT_EQ(lastCompress().toString(), QStringLiteral("2026-12-22 14:30:05"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Backup copy: ") + m_dir.path()
                                    + QStringLiteral("/Backups/tlydata 2026-12-22 143005.mdb")});
    EXPECT_FALSE(messenger.busy);
}

TEST_F(Maintenance, ACompactionRefusedByASecondCopyIsAnErrorNotCompleted)
{
    OtherProcess other(path());
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(maintenance.compact());
    EXPECT_TRUE(messenger.lastText().startsWith(QStringLiteral("Error:Couldn't use"))) << messenger.lastText().toStdString();
    EXPECT_EQ(messenger.shown.last().icon, MsgIcon::Information);
    ASSERT_TRUE(state.MainDb);
    EXPECT_TRUE(lastCompress().isNull());
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(Maintenance, RepairOfASoundFileSaysSo)
{
    EXPECT_TRUE(maintenance.repair());
    EXPECT_EQ(messenger.lastText(), QStringLiteral("The data file is sound; its indexes were rebuilt."));
    ASSERT_TRUE(state.MainDb);
    EXPECT_TRUE(lastCompress().isNull());
    EXPECT_EQ(statuses.size(), 1);
}

TEST_F(Maintenance, RepairOfADamagedFileReadsTheSharedListsAgain)
{
    for (const char *name : {"ACME", "BETA"})
        ASSERT_FALSE(state.db().execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {QString::fromLatin1(name)}));
    // The account names, and their index which also holds every name.
    const QList<int> pages = rootPages({QStringLiteral("AccountNames"), QStringLiteral("ux_AccountNames_Name")});
    state.MainDb.reset();
    for (const int page : pages)
        FileDamage::zeroPage(path(), page);

    messenger.answer(MsgAnswer::Ok);
    messenger.answer(MsgAnswer::Yes);
    EXPECT_TRUE(maintenance.repair());
    // Nothing can tell how many names were lost: the user is asked before the file is replaced.
    ASSERT_EQ(messenger.shown.size(), 3);
    EXPECT_EQ(messenger.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(messenger.shown[1].text.contains(QStringLiteral("accounts 0 (how many it held is not known)")))
        << messenger.shown[1].text.toStdString();
    EXPECT_FALSE(messenger.shown[1].text.contains(QStringLiteral("malformed")));
    EXPECT_TRUE(messenger.lastText().contains(QStringLiteral("accounts 0"))) << messenger.lastText().toStdString();
    ASSERT_TRUE(state.MainDb);
    // The lost names are made afresh, so the file can still be opened.
    EXPECT_EQ(state.AccountList, QStringList{QStringLiteral("GENERAL")});
    EXPECT_EQ(state.db().integrityProblems(), QString());
    EXPECT_TRUE(QFileInfo::exists(state.ProgramFolder + QStringLiteral("Backups/tlydata 2026-12-22 143005 damaged.mdb")));
}

TEST_F(Maintenance, RepairThatWouldLoseATableKeepsTheFileWhenTheUserSaysNo)
{
    const QList<int> pages = rootPages({QStringLiteral("AccountNames"), QStringLiteral("ux_AccountNames_Name")});
    state.MainDb.reset();
    for (const int page : pages)
        FileDamage::zeroPage(path(), page);
    const QByteArray before = FileDamage::hash(path());

    messenger.answer(MsgAnswer::Ok);
    messenger.answer(MsgAnswer::No);
    EXPECT_TRUE(maintenance.repair());
    EXPECT_EQ(messenger.lastText(), QStringLiteral("The data file was left as it is."));
    EXPECT_FALSE(messenger.busy);
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_FALSE(QFileInfo::exists(state.ProgramFolder + QStringLiteral("Backups")));
    EXPECT_EQ(QDir(state.ProgramFolder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("tlydata.ldb"), QStringLiteral("tlydata.mdb")}));
}

TEST_F(Maintenance, AFailedReopenIsToldLikeAFailedOpen)
{
    // The file is gone by the time it is opened again.
    const QString moved = state.ProgramFolder + QStringLiteral("moved.bin");
    messenger.answer(MsgAnswer::Ok);
    state.MainDb.reset();
    ASSERT_TRUE(QFile::rename(path(), moved));
    EXPECT_FALSE(maintenance.compact());
    EXPECT_FALSE(state.MainDb);
    EXPECT_EQ(frame.mainClosed, 1);
    EXPECT_TRUE(messenger.lastText().startsWith(QStringLiteral("FATAL Database Error: "))) << messenger.lastText().toStdString();
}

} // namespace
