/*
 * Runs the open routine and the exclusive and shared reopen against good and damaged data files in
 * a temporary folder. A scripted frame supplies the file picks and counts what it was asked to
 * close, while a recording messenger keeps the messages and beeps. Both sit around one AppState,
 * whose file name, database and lists show where each call ended. A table covers the ways an open
 * can end; the later tests look at file contents, loaded lists and changes of mode.
 */
#include "core/app/appstate.h"
#include "core/app/datafileframe.h"
#include "core/app/datafileopener.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "support/otherprocess.h"
#include "support/recordingframe.h"
#include "support/recordingmessenger.h"

#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

/// A program folder with data files of every kind the open routine meets.
class OpenRoutine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because path() builds on ProgramFolder, and everything below goes through
        // path().
        state.ProgramFolder = m_dir.path() + u'/';
        state.messenger = &messenger;
        for (const char *name : {"tlydata.mdb", "other.mdb", "noaccounts.mdb", "notable.mdb", "noadmin.mdb"})
            ASSERT_FALSE(Schema::create(path(QString::fromLatin1(name))));
        // Each file starts whole and is then damaged in one way, so a case fails for that reason
        // alone.
        change(QStringLiteral("noaccounts.mdb"), QStringLiteral("DELETE FROM AccountNames"));
        change(QStringLiteral("notable.mdb"), QStringLiteral("DROP TABLE items"));
        change(QStringLiteral("noadmin.mdb"), QStringLiteral("DELETE FROM Admin"));
        QFile text(path(QStringLiteral("text.mdb")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(textContent());
    }

    // Shared by SetUp and the test that reads the file back, so both use the same bytes.
    static QByteArray textContent() { return QByteArray("Quotes 2024, not a data file\n").repeated(100); }
    QString path(const QString &name) const { return state.ProgramFolder + name; }
    void change(const QString &name, const QString &sql)
    {
        DbError e;
        // Exclusive mode needs the file free, so call this before the open routine holds it. The
        // handle goes at the end of the function, leaving the file free for the routine.
        auto db = Database::open(path(name), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->execute(sql));
    }
    /// Opens a file as the open routine does, then forgets what that showed.
    void openFirst(const QString &name)
    {
        // The frame hands this pick to the routine in place of a dialog. Only the recordings are
        // cleared afterwards: the state keeps the file open, which is where the cases start from.
        frame.picks.push_back(name);
        ASSERT_TRUE(opener.openRoutine());
        messenger.clear();
        frame.reset();
    }

    // The order of the members matters: the opener is built last, from the three before it. The
    // folder is destroyed last, after the state has let go of its database.
    QTemporaryDir m_dir;
    AppState state;
    RecordingMessenger messenger;
    RecordingFrame frame{state};
    DataFileOpener opener{state, messenger, frame};
};

// One row of the table: what was open before, what the user picks, and all that must be true
// afterwards.
struct OpenCase {
    const char *name;
    const char *open;      ///< already open before the case, "" at start-up
    const char *pick;      ///< what the dialog leaves, "" for cancel
    bool result;
    const char *fileAfter; ///< DataFileName afterwards
    bool dbOpen;
    int childrenClosed;
    int mainClosed;
    int beeps;
    const char *message;   ///< start of the one message shown, "" for none
    const char *title;
};

// A first open closes no child windows, while replacing an open file closes them once. Picking the
// same file again returns false and disturbs nothing. The name left behind differs by failure:
// text.mdb and notable.mdb stay as the current name, noaccounts.mdb leaves it empty, and
// noadmin.mdb leaves the former tlydata.mdb although no database is open any more.
const OpenCase kOpenCases[] = {
    {"CancelAtStartUp", "", "", false, "", false, 0, 0, 0, "", ""},
    {"CancelFromFileData", "tlydata.mdb", "", false, "tlydata.mdb", true, 0, 0, 0, "", ""},
    {"SameFileAgain", "tlydata.mdb", "tlydata.mdb", false, "tlydata.mdb", true, 0, 0, 0, "", ""},
    {"FirstOpen", "", "tlydata.mdb", true, "tlydata.mdb", true, 0, 0, 0, "", ""},
    {"AnotherFile", "tlydata.mdb", "other.mdb", true, "other.mdb", true, 1, 0, 0, "", ""},
    {"NoAccountsEndsQuietly", "", "noaccounts.mdb", false, "", false, 0, 1, 0, "", ""},
    {"NotADatabase", "", "text.mdb", false, "text.mdb", false, 0, 1, 1, "FATAL Database Error: ", "ERROR"},
    {"LacksATable", "", "notable.mdb", false, "notable.mdb", false, 0, 1, 1, "FATAL Database Error: ", "ERROR"},
    {"NoAdminRow", "tlydata.mdb", "noadmin.mdb", false, "tlydata.mdb", false, 1, 1, 0,
     "ERROR: 1 - corrupt or invalid Database. Sys msg: ", ""},
};

class OpenRoutineCase : public OpenRoutine, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenRoutineCase, EndsAsTheUserWasTold)
{
    const OpenCase &c = GetParam();
    // An empty string means start-up, with no file open before the case.
    if (*c.open)
        openFirst(QString::fromLatin1(c.open));
    // Pushed even when empty, since an empty pick is how the frame plays a cancelled dialog.
    frame.picks.push_back(QString::fromLatin1(c.pick));
    EXPECT_EQ(opener.openRoutine(), c.result);
    EXPECT_EQ(state.DataFileName, QString::fromLatin1(c.fileAfter));
    EXPECT_EQ(state.MainDb != nullptr, c.dbOpen);
    EXPECT_EQ(frame.childrenClosed, c.childrenClosed);
    EXPECT_EQ(frame.mainClosed, c.mainClosed);
    EXPECT_EQ(frame.opened, c.result ? 1 : 0);
    EXPECT_EQ(messenger.beeps, c.beeps);
    // The busy sign must be off however the routine ended, also after an error.
    EXPECT_FALSE(messenger.busy);
    if (*c.message) {
        ASSERT_EQ(messenger.shown.size(), 1);
        EXPECT_TRUE(messenger.lastText().startsWith(QString::fromLatin1(c.message)))
            << messenger.lastText().toStdString();
        EXPECT_GT(messenger.lastText().size(), int(qstrlen(c.message)));  // the engine's description follows
        EXPECT_EQ(messenger.shown.first().title, QString::fromLatin1(c.title));
    } else {
        EXPECT_TRUE(messenger.shown.isEmpty()) << messenger.lastText().toStdString();
    }
    if (c.dbOpen) {
        // The open database and the name in the state must agree, also when a cancel left the
        // earlier file in place.
        EXPECT_EQ(state.MainDb->path(), state.fullDataPath());
        EXPECT_EQ(state.MainDb->mode(), Database::Mode::Shared);
    }
}

// GoogleTest puts these names into the test names, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, OpenRoutineCase, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase> &i) { return std::string(i.param.name); });

// Failing to open a file must not write to it: the bytes are compared with those SetUp wrote.
TEST_F(OpenRoutine, ANonDatabaseFileIsLeftUnchanged)
{
    frame.picks.push_back(QStringLiteral("text.mdb"));
    EXPECT_FALSE(opener.openRoutine());
    QFile text(path(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), textContent());
    EXPECT_EQ(messenger.shown.first().icon, MsgIcon::Exclamation);
}

TEST_F(OpenRoutine, LoadsTheSharedListsAndResetsPrintCopies)
{
    // Any value but 1 would do; it shows that opening a file sets the count back.
    state.PrintCopies = 4;
    // The table holds the tax as a percentage and the state as a fraction, so 8 becomes 0.08. A
    // NULL header must come out as an empty string.
    change(QStringLiteral("other.mdb"), QStringLiteral("UPDATE Admin SET tax = 8, Header = NULL"));
    change(QStringLiteral("other.mdb"), QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('  RETAIL ')"));
    openFirst(QStringLiteral("other.mdb"));
    EXPECT_EQ(state.PrintCopies, 1);
    EXPECT_EQ(state.AdminInfo.TaxRate, Currency::parse(QStringLiteral("0.08")));
    EXPECT_TRUE(state.AdminInfo.Header.isEmpty());
    // The default account is already there from Schema::create(), and the added name loses the
    // blanks around it.
    EXPECT_EQ(state.AccountList, (QStringList{Schema::defaultAccount(), QStringLiteral("RETAIL")}));
    EXPECT_EQ(state.CategoryList, QStringList{Schema::serviceCategory()});
}

TEST_F(OpenRoutine, ExclusiveReopenIsRefusedWhileAnotherProcessHasTheFileOpen)
{
    openFirst(QStringLiteral("tlydata.mdb"));
    {
        // The inner block limits how long the other process holds the file; once it ends, the same
        // exclusive reopen succeeds.
        OtherProcess other(state.fullDataPath());
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(opener.exclusiveReopen());
        EXPECT_EQ(messenger.texts(), QStringList{DataFileOpener::exclusiveRefused()});
        EXPECT_EQ(messenger.shown.first().title, QString());
        EXPECT_EQ(messenger.beeps, 1);
        // A refusal must leave the user able to go on: the file is open in shared mode as before,
        // and the main window stays.
        ASSERT_TRUE(state.MainDb);
        EXPECT_EQ(state.MainDb->mode(), Database::Mode::Shared);
        EXPECT_EQ(frame.mainClosed, 0);
    }
    messenger.clear();
    ASSERT_TRUE(opener.exclusiveReopen());
    EXPECT_EQ(state.MainDb->mode(), Database::Mode::Exclusive);
    EXPECT_TRUE(messenger.shown.isEmpty());
    ASSERT_TRUE(opener.sharedReopen());
    EXPECT_EQ(state.MainDb->mode(), Database::Mode::Shared);
}

TEST_F(OpenRoutine, AFailedSharedReopenIsToldLikeAFailedOpen)
{
    openFirst(QStringLiteral("tlydata.mdb"));
    // The database is let go before its file is removed, so the reopen finds neither an open
    // handle nor a file.
    state.MainDb.reset();
    ASSERT_TRUE(QFile::remove(state.fullDataPath()));
    EXPECT_FALSE(opener.sharedReopen());
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_TRUE(messenger.lastText().startsWith(QStringLiteral("FATAL Database Error: ")));
    // Without a file to return to, the routine closes the main window and leaves no database in
    // the state.
    EXPECT_EQ(frame.mainClosed, 1);
    EXPECT_FALSE(state.MainDb);
}

} // namespace
