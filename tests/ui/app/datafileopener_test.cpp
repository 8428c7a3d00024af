#include "core/app/appstate.h"
#include "core/app/datafileframe.h"
#include "core/app/datafileopener.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"
#include "support/recordingframe.h"
#include "support/recordingmessenger.h"
#include "ui/app/datafilemessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

/// A program folder with data files of every kind the open routine meets.
class OpenRoutine : public ::testing::Test {
protected:
    // Builds the whole folder for each test, so a test may change or delete a file without
    // affecting the next. The assertions inside change() end only that helper: a failure there is
    // recorded, but SetUp runs on.
    void SetUp() override
    {
        // The folder must end in a slash, because path() joins folder and name by plain
        // concatenation.
        m_state.programFolder = m_dir.path() + u'/';
        for (const char *name : {"tlydata.mdb", "other.mdb", "noaccounts.mdb", "notable.mdb", "noadmin.mdb", "trigger.mdb",
                                 "damaged.mdb"})
            ASSERT_FALSE(Schema::create(path(QString::fromLatin1(name))));
        // Only the rows go and the table stays, so this file passes the check for missing tables
        // and is refused for having no accounts. The next file loses a whole table and fails
        // earlier, with a different message.
        change(QStringLiteral("noaccounts.mdb"), QStringLiteral("DELETE FROM AccountNames"));
        change(QStringLiteral("notable.mdb"), QStringLiteral("DROP TABLE items"));
        change(QStringLiteral("noadmin.mdb"), QStringLiteral("DELETE FROM Admin"));
        change(QStringLiteral("trigger.mdb"),
               QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON quotes BEGIN DELETE FROM customers; END"));
        // The broken index and the interrupted update go into the same file; the repair tests
        // below rely on the two together to get the offer of a repair.
        FileDamage::breakIndex(path(QStringLiteral("damaged.mdb")), QStringLiteral("ix_items_Category"));
        FileDamage::crashDuring(path(QStringLiteral("damaged.mdb")), QStringLiteral("UPDATE Admin SET tax = 5"));
        QFile text(path(QStringLiteral("text.mdb")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The file has a data file's extension but plain text inside, so the choice gets as far as
        // the database engine and fails there.
        text.write(textContent());
        // Profiles the open routine refuses before it lets go of the file in use.
        const std::pair<const char *, const char *> profiles[] = {
            {"secret.tlyserver", "host = db1\ndbname = shop\npassword = hunter2\n"},
            {"mistyped.tlyserver", "host db1\ndbname = shop\n"},
            {"nodb.tlyserver", "host = db1\nuser = clerk\n"},
        };
        // Each profile is wrong in one way: a password line, a first line without an equals sign,
        // or no dbname. The file gone.tlyserver, which the cases also pick, is deliberately not
        // written.
        for (const auto &[name, content] : profiles) {
            QFile profile(path(QString::fromLatin1(name)));
            ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
            profile.write(content);
        }
    }

    // Gives 29 bytes repeated 100 times, 2900 bytes in all. SetUp writes it and a later test
    // compares the file with it byte for byte, so both must take it from here.
    static QByteArray textContent() { return QByteArray("Quotes 2024, not a data file\n").repeated(100); }
    QString path(const QString &name) const { return m_state.programFolder + name; }
    void change(const QString &name, const QString &sql)
    {
        DbError e;
        // Changes the file through a connection of its own, which closes when db goes out of
        // scope. The opener can therefore take the file afterwards without meeting a second user.
        auto db = Database::open(path(name), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->execute(sql));
    }
    /// Opens a file as the open routine does, then forgets what that showed.
    void openFirst(const QString &name)
    {
        // The pick has to be queued before the call, since openRoutine() asks the frame for it
        // while running. Clearing the messenger and the frame afterwards lets a test count from
        // zero, so its numbers describe the second open alone.
        m_frame.picks.push_back(name);
        ASSERT_TRUE(m_opener.openRoutine());
        m_messenger.clear();
        m_frame.reset();
    }

    // Members are destroyed in reverse order: the opener and the state with its open database go
    // first, and the folder is removed last. The order also matters at construction, as the frame
    // refers to m_state and the opener to the state, the notices and the frame.
    QTemporaryDir m_dir;
    AppState m_state;
    RecordingMessenger m_messenger;
    RecordingFrame m_frame{m_state};
    DataFileMessages m_notices{m_messenger, {}};
    DataFileOpener m_opener{m_state, m_notices, m_frame};
};

// One row is a complete scenario: what is open before, what is picked, and all that must be
// observable afterwards. The counters cover only the pick itself, because openFirst() resets them.
// The icon comes last with a default, so rows that show no message can leave it out.
struct OpenCase {
    const char *name;
    const char *open;      ///< already open before the case, "" at start-up
    const char *pick;      ///< what the dialog leaves, "" for cancel
    bool result;
    const char *fileAfter; ///< DataFileName afterwards
    bool dbOpen;
    int childrenClosed;
    int mainClosed;
    int opened;            ///< the frame was told a file is open
    int beeps;
    const char *message;   ///< start of the one message shown ("%1" the folder), "" for none
    const char *title;
    MsgIcon icon = MsgIcon::None;
};

// This is the whole message, while the other texts in the table are only beginnings. The test
// recognises it by the address of this array, so the rows must name the constant and not repeat
// the text.
const char kNoAccounts[] = "The data file 'noaccounts.mdb' has no accounts, so it cannot be used.";

const char kProfileGone[] = "The server profile 'gone' cannot be used. Could not find file";
const char kProfileSecret[] = "The server profile 'secret' cannot be used. ";

// The rows differ mainly in when a choice is refused. A bad profile is refused before anything
// closes, so childrenClosed stays 0 and the old file stays open. A file without accounts is found
// out later: the windows have closed, and the old file is opened again, hence 1 for both
// childrenClosed and opened. With nothing open before, a refusal ends the program, so mainClosed
// is 1. A missing Admin row ends it even with a file in use, and leaves the old name without a
// connection.
const OpenCase kOpenCases[] = {
    {"CancelAtStartUp", "", "", false, "", false, 0, 0, 0, 0, "", ""},
    {"CancelFromFileData", "tlydata.mdb", "", false, "tlydata.mdb", true, 0, 0, 0, 0, "", ""},
    {"SameFileAgain", "tlydata.mdb", "tlydata.mdb", false, "tlydata.mdb", true, 0, 0, 0, 0, "", ""},
    {"FirstOpen", "", "tlydata.mdb", true, "tlydata.mdb", true, 0, 0, 1, 0, "", ""},
    {"AnotherFile", "tlydata.mdb", "other.mdb", true, "other.mdb", true, 1, 0, 1, 0, "", ""},
    {"NoAccountsAtStartUpSaysWhyAndEnds", "", "noaccounts.mdb", false, "", false, 0, 1, 0, 1, kNoAccounts, "",
     MsgIcon::Information},
    {"NoAccountsFromFileDataKeepsTheFileInUse", "tlydata.mdb", "noaccounts.mdb", false, "tlydata.mdb", true, 1, 0, 1, 1,
     kNoAccounts, "", MsgIcon::Information},
    {"NotADatabase", "", "text.mdb", false, "text.mdb", false, 0, 1, 0, 1, "FATAL Database Error: ", "ERROR",
     MsgIcon::Exclamation},
    {"LacksATable", "", "notable.mdb", false, "notable.mdb", false, 0, 1, 0, 1,
     "FATAL Database Error: not a Tallyman data file: table 'items' is missing from ", "ERROR", MsgIcon::Exclamation},
    {"PlantedTrigger", "", "trigger.mdb", false, "trigger.mdb", false, 0, 1, 0, 1,
     "FATAL Database Error: not a Tallyman data file: ", "ERROR", MsgIcon::Exclamation},
    {"NoAdminRow", "tlydata.mdb", "noadmin.mdb", false, "tlydata.mdb", false, 1, 1, 0, 0,
     "ERROR: 1 - corrupt or invalid Database. Sys msg: ", ""},
    {"MissingProfileFromFileDataKeepsTheFileInUse", "tlydata.mdb", "gone.tlyserver", false, "tlydata.mdb", true, 0, 0,
     0, 1, kProfileGone, "", MsgIcon::Exclamation},
    {"MissingProfileAtStartUpEnds", "", "gone.tlyserver", false, "", false, 0, 1, 0, 1, kProfileGone, "",
     MsgIcon::Exclamation},
    {"ProfileHoldingAPasswordIsRefused", "", "secret.tlyserver", false, "", false, 0, 1, 0, 1, kProfileSecret, "",
     MsgIcon::Exclamation},
    {"ProfileWithALineThatIsNotKeyValue", "other.mdb", "mistyped.tlyserver", false, "other.mdb", true, 0, 0, 0, 1,
     "The server profile 'mistyped' cannot be used. ", "", MsgIcon::Exclamation},
    {"ProfileNamingNoDatabase", "tlydata.mdb", "nodb.tlyserver", false, "tlydata.mdb", true, 0, 0, 0, 1,
     "The server profile 'nodb' cannot be used. ", "", MsgIcon::Exclamation},
};

// Joins the fixture's folder with the table parameter, so each row gets a fresh folder and a fresh
// opener.
class OpenRoutineCase : public OpenRoutine, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenRoutineCase, EndsAsTheUserWasTold)
{
    const OpenCase &c = GetParam();
    // An empty string means start-up, with no file open yet; the check reads the first character,
    // not the pointer.
    if (*c.open)
        openFirst(QString::fromLatin1(c.open));
    m_frame.picks.push_back(QString::fromLatin1(c.pick));
    EXPECT_EQ(m_opener.openRoutine(), c.result);
    EXPECT_EQ(m_state.dataFileName, QString::fromLatin1(c.fileAfter));
    EXPECT_EQ(m_state.mainDb != nullptr, c.dbOpen);
    EXPECT_EQ(m_frame.childrenClosed, c.childrenClosed);
    EXPECT_EQ(m_frame.mainClosed, c.mainClosed);
    EXPECT_EQ(m_frame.opened, c.opened);
    EXPECT_EQ(m_messenger.beeps, c.beeps);
    // The busy state must be over on every way out, refusals and cancel included, or the user
    // would be left with a waiting program.
    EXPECT_FALSE(m_messenger.busy);
    if (*c.message) {
        // Stops here if the count is wrong, because the lines below read the first and last
        // message and need one to be there.
        ASSERT_EQ(m_messenger.shown.size(), 1);
        const QString message = QString::fromLatin1(c.message).replace(QStringLiteral("%1"), m_state.programFolder);
        EXPECT_TRUE(m_messenger.lastText().startsWith(message)) << m_messenger.lastText().toStdString();
        // Compares pointers, not text. For the other rows the message must be longer than the
        // expected beginning, which proves that a reason follows and not just the fixed words.
        if (c.message != kNoAccounts) {  // the engine's description follows
            EXPECT_GT(m_messenger.lastText().size(), int(qstrlen(c.message)));
        }
        EXPECT_EQ(m_messenger.shown.first().title, QString::fromLatin1(c.title));
        EXPECT_EQ(m_messenger.shown.first().icon, c.icon);
    } else {
        EXPECT_TRUE(m_messenger.shown.isEmpty()) << m_messenger.lastText().toStdString();
    }
    if (c.dbOpen) {
        // The connection and the recorded name must speak of the same file. This matters most
        // after a refusal, when the old file has been put back.
        EXPECT_EQ(m_state.mainDb->path(), m_state.fullDataPath());
        EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Shared);
    }
}

// The row's name becomes the end of the test's name, as in
// Cases/OpenRoutineCase.EndsAsTheUserWasTold/FirstOpen. GoogleTest needs these names to be unique
// and made of letters and digits, so a new row needs such a name too.
INSTANTIATE_TEST_SUITE_P(Cases, OpenRoutineCase, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase> &i) { return std::string(i.param.name); });

// A file found damaged after an unclean close cannot reach Admin ▸ Repair
// database (no file is open): the repair is offered at once.
TEST_F(OpenRoutine, AProfileHoldingAPasswordNeverShowsIt)
{
    openFirst(QStringLiteral("tlydata.mdb"));
    m_frame.picks.push_back(QStringLiteral("secret.tlyserver"));
    EXPECT_FALSE(m_opener.openRoutine());
    ASSERT_EQ(m_messenger.shown.size(), 1);
    // The message may name the offending key, as the next line requires, but must not repeat the
    // value written after it in the profile.
    EXPECT_FALSE(m_messenger.lastText().contains(QStringLiteral("hunter2"))) << m_messenger.lastText().toStdString();
    EXPECT_TRUE(m_messenger.lastText().contains(QStringLiteral("password"))) << m_messenger.lastText().toStdString();
    // The file in use is still open and untouched by the refusal.
    ASSERT_TRUE(m_state.mainDb);
    QVariant accounts;
    // Counts the accounts through the connection still in use and compares them with the list in
    // memory, so both the file and the loaded values are shown to have survived.
    ASSERT_FALSE(m_state.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AccountNames"), {}, &accounts));
    EXPECT_EQ(m_state.accountList.size(), accounts.toInt());
}

TEST_F(OpenRoutine, ADamagedFileAtStartUpIsOfferedRepairAndNoEndsTheProgram)
{
    // The answer is queued first, because the question is asked inside openRoutine() and must find
    // its reply waiting.
    m_messenger.answer(MsgAnswer::No);
    m_frame.picks.push_back(QStringLiteral("damaged.mdb"));
    EXPECT_FALSE(m_opener.openRoutine());
    ASSERT_EQ(m_messenger.shown.size(), 1) << m_messenger.texts().join(u'\n').toStdString();
    const auto &asked = m_messenger.shown.first();
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("'%1' is damaged (").arg(path(QStringLiteral("damaged.mdb")))))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.endsWith(QStringLiteral("Repair it now?"))) << asked.text.toStdString();
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m_messenger.beeps, 1);
    EXPECT_EQ(m_frame.mainClosed, 1);
    EXPECT_EQ(m_frame.opened, 0);
    EXPECT_FALSE(m_state.mainDb);
    EXPECT_FALSE(m_messenger.busy);
    // The repair keeps the damaged file in the Backups folder, as the next test shows. No such
    // folder after No means the repair did not get that far.
    EXPECT_FALSE(QFileInfo::exists(m_state.programFolder + QStringLiteral("Backups"))) << "No repaired something";
}

TEST_F(OpenRoutine, YesRepairsTheDamagedFileAsTheAdminMenuDoesAndOpensIt)
{
    m_messenger.answer(MsgAnswer::Yes);
    m_frame.picks.push_back(QStringLiteral("damaged.mdb"));
    EXPECT_TRUE(m_opener.openRoutine()) << m_messenger.texts().join(u'\n').toStdString();
    ASSERT_TRUE(m_state.mainDb);
    // The repaired file must end up in the normal shared mode, ready for work, whatever the repair
    // needed in between.
    EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Shared);
    // An empty string from integrityProblems() means that nothing is wrong, so the broken index
    // has been rebuilt.
    EXPECT_EQ(m_state.mainDb->integrityProblems(), QString());
    EXPECT_EQ(m_frame.opened, 1);
    EXPECT_EQ(m_frame.mainClosed, 0);
    EXPECT_FALSE(m_messenger.busy);
    // The question, then the repair's own report, as the menu shows it.
    ASSERT_EQ(m_messenger.shown.size(), 2) << m_messenger.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_messenger.shown[1].text.contains(QStringLiteral(" recovered. The damaged file was kept as '")))
        << m_messenger.shown[1].text.toStdString();
    EXPECT_EQ(m_messenger.shown[1].icon, MsgIcon::Information);
    EXPECT_EQ(m_state.accountList, QStringList{Schema::defaultAccount()});
    // The star stands for whatever the repair puts between the word damaged and the original name.
    // Exactly one match shows that the damaged file was kept once.
    EXPECT_EQ(QDir(m_state.programFolder + QStringLiteral("Backups")).entryList({QStringLiteral("damaged *damaged.mdb")}).size(), 1);
}

TEST_F(OpenRoutine, ANonDatabaseFileIsLeftUnchanged)
{
    m_frame.picks.push_back(QStringLiteral("text.mdb"));
    EXPECT_FALSE(m_opener.openRoutine());
    QFile text(path(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Merely trying to open a foreign file must not write to it, neither a header nor an upgrade,
    // so the bytes are compared in full.
    EXPECT_EQ(text.readAll(), textContent());
    EXPECT_EQ(m_messenger.shown.first().icon, MsgIcon::Exclamation);
}

TEST_F(OpenRoutine, LoadsTheSharedListsAndResetsPrintCopies)
{
    // A value other than 1 is set first, otherwise the reset to 1 after the open would prove
    // nothing.
    m_state.printCopies = 4;
    change(QStringLiteral("other.mdb"), QStringLiteral("UPDATE Admin SET TaxRate = 8000, Header = NULL"));
    // The stored name has blanks on both sides and must appear in the account list as RETAIL, so
    // the list is trimmed while loading. The NULL header above must likewise load as an empty
    // text.
    change(QStringLiteral("other.mdb"), QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('  RETAIL ')"));
    openFirst(QStringLiteral("other.mdb"));
    EXPECT_EQ(m_state.printCopies, 1);
    EXPECT_EQ(m_state.adminInfo.taxRate.thousandths(), 8000);
    EXPECT_TRUE(m_state.adminInfo.header.isEmpty());
    EXPECT_EQ(m_state.accountList, (QStringList{Schema::defaultAccount(), QStringLiteral("RETAIL")}));
    EXPECT_EQ(m_state.categoryList, QStringList{Schema::serviceCategory()});
}

TEST_F(OpenRoutine, SwitchingFilesStartsEveryValueOfTheFileAfresh)
{
    // Gives the first file a value of its own in each field checked later. Anything left over
    // after the switch would then show up, for instance a tax rate of 8000 or the category
    // Printers.
    change(QStringLiteral("tlydata.mdb"),
           QStringLiteral("UPDATE Admin SET TaxRate = 8000, company_name = 'Old Letterhead Ltd', company_phone = '555-0100', "
                          "Address = '1 Old Road', CityStZip = 'Oldtown', Header = 'Since 1990', Footer = 'Thank you', "
                          "InvTracking = 0, ItemsResetDate = '2024-03-01 10:00:00'"));
    change(QStringLiteral("tlydata.mdb"), QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('RETAIL')"));
    change(QStringLiteral("tlydata.mdb"), QStringLiteral("INSERT INTO categories (Name) VALUES ('Printers')"));
    // NULL is the hard case: a loader that skips NULL columns would leave the old file's
    // letterhead in place.
    change(QStringLiteral("other.mdb"),
           QStringLiteral("UPDATE Admin SET company_name = NULL, company_phone = NULL, Address = NULL, CityStZip = NULL, "
                          "Header = NULL, Footer = NULL"));
    openFirst(QStringLiteral("tlydata.mdb"));
    // Makes sure the old values really were in memory before the switch; without this the
    // emptiness checked below could be true from the start.
    ASSERT_EQ(m_state.adminInfo.companyName, QStringLiteral("Old Letterhead Ltd"));
    // The current quote and the print copies are not read from the file, yet they belong to work
    // done in it and must go with it. The font size set below is the user's and must stay.
    m_state.currentQuote.quoteNum = QStringLiteral("1042");
    m_state.currentQuote.customerId = QStringLiteral("7");
    m_state.printCopies = 4;
    m_state.userSettings.repFont = 12;

    m_frame.picks.push_back(QStringLiteral("other.mdb"));
    ASSERT_TRUE(m_opener.openRoutine());
    const AdminRecord &admin = m_state.adminInfo;
    for (const QString *text : {&admin.companyName, &admin.companyPhone, &admin.address, &admin.cityStZip, &admin.header,
                                &admin.footer})
        EXPECT_TRUE(text->isEmpty()) << text->toStdString();
    // The second file still has the values it was created with: the default tax rate, inventory
    // tracking on and no reset date.
    EXPECT_EQ(admin.taxRate, TaxRate());
    EXPECT_TRUE(admin.invTracking);
    EXPECT_FALSE(admin.itemsResetDate.isValid());
    EXPECT_EQ(m_state.accountList, QStringList{Schema::defaultAccount()});
    EXPECT_EQ(m_state.categoryList, QStringList{Schema::serviceCategory()});
    EXPECT_TRUE(m_state.currentQuote.quoteNum.isEmpty());
    EXPECT_TRUE(m_state.currentQuote.customerId.isEmpty());
    EXPECT_EQ(m_state.printCopies, 1);
    // What belongs to the user and the program, not to the file, stays.
    EXPECT_EQ(m_state.userSettings.repFont, 12);
    EXPECT_EQ(m_state.programFolder, m_dir.path() + u'/');
}

TEST_F(OpenRoutine, AFileWithoutAccountsGivesBackTheFileInUseWithItsValues)
{
    // The two files get different names and rates, so the values found afterwards tell which file
    // they came from: 6000 for the one in use, 9000 for the refused one.
    change(QStringLiteral("tlydata.mdb"), QStringLiteral("UPDATE Admin SET company_name = 'Ours', TaxRate = 6000"));
    change(QStringLiteral("noaccounts.mdb"), QStringLiteral("UPDATE Admin SET company_name = 'Theirs', TaxRate = 9000"));
    openFirst(QStringLiteral("tlydata.mdb"));
    m_frame.picks.push_back(QStringLiteral("noaccounts.mdb"));
    EXPECT_FALSE(m_opener.openRoutine());
    // One message only: putting the old file back succeeds silently.
    EXPECT_EQ(m_messenger.texts(), QStringList{QString::fromLatin1(kNoAccounts)});
    EXPECT_EQ(m_state.dataFileName, QStringLiteral("tlydata.mdb"));
    ASSERT_TRUE(m_state.mainDb);
    EXPECT_EQ(m_state.mainDb->path(), path(QStringLiteral("tlydata.mdb")));
    EXPECT_EQ(m_state.adminInfo.companyName, QStringLiteral("Ours"));
    EXPECT_EQ(m_state.adminInfo.taxRate.thousandths(), 6000);
    EXPECT_EQ(m_state.accountList, QStringList{Schema::defaultAccount()});
    EXPECT_FALSE(m_messenger.busy);
    // The refused file is let go: another program may have it exclusively.
    DbError e;
    // An exclusive open succeeds only if the opener kept no connection to the refused file.
    EXPECT_TRUE(Database::open(path(QStringLiteral("noaccounts.mdb")), Database::Mode::Exclusive, &e))
        << e.description.toStdString();
}

TEST_F(OpenRoutine, ExclusiveReopenIsRefusedWhileAnotherProcessHasTheFileOpen)
{
    openFirst(QStringLiteral("tlydata.mdb"));
    {
        // The inner block limits how long the other process lives. It holds the file during the
        // refusal and is gone before the second attempt, which must then succeed.
        OtherProcess other(m_state.fullDataPath());
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(m_opener.exclusiveReopen());
        EXPECT_EQ(m_messenger.texts(), QStringList{QStringLiteral("Need exclusive access to database, other users on system.")});
        EXPECT_EQ(m_messenger.shown.first().title, QString());
        EXPECT_EQ(m_messenger.beeps, 1);
        ASSERT_TRUE(m_state.mainDb);
        // A refused exclusive reopen must leave a working shared connection behind, not a closed
        // file.
        EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Shared);
        EXPECT_EQ(m_frame.mainClosed, 0);
    }
    m_messenger.clear();
    ASSERT_TRUE(m_opener.exclusiveReopen());
    EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Exclusive);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    ASSERT_TRUE(m_opener.sharedReopen());
    EXPECT_EQ(m_state.mainDb->mode(), Database::Mode::Shared);
}

TEST_F(OpenRoutine, AFailedSharedReopenIsToldLikeAFailedOpen)
{
    openFirst(QStringLiteral("tlydata.mdb"));
    // The connection goes before the file is deleted, since some systems refuse to remove a file
    // that is open.
    m_state.mainDb.reset();
    ASSERT_TRUE(QFile::remove(m_state.fullDataPath()));
    EXPECT_FALSE(m_opener.sharedReopen());
    ASSERT_EQ(m_messenger.shown.size(), 1);
    EXPECT_TRUE(m_messenger.lastText().startsWith(QStringLiteral("FATAL Database Error: ")));
    // With no file left to work in, a failed shared reopen ends the program just as a failed open
    // at start-up does.
    EXPECT_EQ(m_frame.mainClosed, 1);
    EXPECT_FALSE(m_state.mainDb);
}

} // namespace
