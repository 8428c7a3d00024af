/*
 * Drives DataFileDialog over real temporary folders and checks both what it shows and the data
 * file name it leaves in the shared application state. useFolder() fills the folder and sets the
 * name in use; this has to happen before a dialog is constructed, because the constructor already
 * builds the list, picks an entry and may rewrite the name. Buttons are found by object name and
 * clicked directly. Where a click or run() opens a further dialog or file chooser, the answer is
 * queued on the scripted runner beforehand. Results are then read from the dialog, the state and
 * the recorded messages.
 */
#include "support/ui/testui.h"
#include "ui/app/datafiledialog.h"

#include "core/data/database.h"
#include "support/ui/scripteddialogrunner.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One folder with a starting state, and what must hold as soon as the dialog is constructed,
// before anything is clicked.
struct PreselectCase {
    const char *name;
    QStringList files;
    const char *open;      ///< DataFileName when the dialog opens
    const char *selected;  ///< entry selected, "" for none
    const char *fileName;  ///< DataFileName once the dialog is open
    // True in the rows where the file in use is listed, and in the row where there is nothing to
    // choose at all.
    bool cancelEnabled;
    bool noFiles;
};

// Selecting an entry and choosing it are separate. With only shop.mdb, the entry is selected but
// the name stays empty until Ok; tlydata.mdb, the default, is written to the state at once.
// TLYDATA.MDB does not count as the default, so the selection falls on b.mdb, which sorts first.
// With no data files, a name set earlier is cleared.
const PreselectCase kPreselect[] = {
    {"DefaultAmongOthers", {"other.mdb", "tlydata.mdb"}, "", "tlydata.mdb", "tlydata.mdb", false, false},
    {"SingleFileOfAnotherName", {"shop.mdb"}, "", "shop.mdb", "", false, false},
    {"FileInUseFromFileData", {"a.mdb", "shop.mdb", "tlydata.mdb"}, "shop.mdb", "shop.mdb", "shop.mdb", true, false},
    {"CapitalExtensionIsListed", {"OLD.MDB", "notes.txt"}, "", "OLD.MDB", "", false, false},
    {"NamesAreComparedExactly", {"TLYDATA.MDB", "b.mdb"}, "", "b.mdb", "", false, false},
    {"NoDataFiles", {"notes.txt"}, "shop.mdb", "", "", true, true},
    {"ProfileAloneIsListedAndChosen", {"shop.tlyserver", "notes.txt"}, "", "shop.tlyserver", "", false, false},
    {"ProfileInUseFromFileData", {"shop.mdb", "shop.tlyserver"}, "shop.tlyserver", "shop.tlyserver", "shop.tlyserver",
     true, false},
    {"DefaultFileBesideProfiles", {"a.tlyserver", "tlydata.mdb"}, "", "tlydata.mdb", "tlydata.mdb", false, false},
};

class DataFileDialogTest : public ::testing::Test {
protected:
    // The files are created empty, which is enough because the list goes by name. Calls add to the
    // folder and do not remove what is already there. A failed ASSERT in here leaves this helper
    // only; the calling test carries on.
    void useFolder(const QStringList &files, const QString &open)
    {
        for (const QString &f : files) {
            QFile file(m_dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_ui.state.programFolder = m_dir.path() + u'/';
        m_ui.state.dataFileName = open;
    }
    // Gives null when no child has that object name. Callers use the result unchecked, so the
    // names here must match those set in the dialog.
    static QPushButton *button(DataFileDialog &d, const char *name) { return d.findChild<QPushButton *>(QString::fromLatin1(name)); }

    // Declared before m_ui so that the folder is removed after everything that may refer to it is
    // gone. Each test gets a new fixture and so a new folder.
    QTemporaryDir m_dir;
    TestUi m_ui;
};

class DataFileDialogPreselect : public DataFileDialogTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(DataFileDialogPreselect, SelectsAsTheRulesSay)
{
    const PreselectCase &c = GetParam();
    useFolder(c.files, QString::fromLatin1(c.open));
    DataFileDialog dialog(*m_ui.ctx);
    EXPECT_EQ(dialog.selectedName(), QString::fromLatin1(c.selected));
    // The state is compared as well as the selection, because the constructor may fill in the
    // default name or clear one whose file is missing.
    EXPECT_EQ(m_ui.state.dataFileName, QString::fromLatin1(c.fileName));
    EXPECT_EQ(button(dialog, "cmdCancel")->isEnabled(), c.cancelEnabled);
    EXPECT_EQ(dialog.noFiles(), c.noFiles);
}

// The case name becomes the last part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Folders, DataFileDialogPreselect, ::testing::ValuesIn(kPreselect),
                         [](const ::testing::TestParamInfo<PreselectCase> &i) { return std::string(i.param.name); });

TEST_F(DataFileDialogTest, OkTakesTheSelectedFileAndTheStatusShowsTheChoosing)
{
    useFolder({"shop.mdb", "zz.mdb"}, QString());
    DataFileDialog dialog(*m_ui.ctx);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label2"))->text(), DataFileDialog::hint());
    QString statusWhileOpen;
    // The handler runs inside run(), in place of a user. That is the one moment at which the
    // status text for the open dialog can be read; by the time run() returns it is back to Ready.
    m_ui.dialogs.onDialog([&](QDialog &d) {
        statusWhileOpen = m_ui.main.status;
        // Row 0, shop.mdb, is selected from the start. Moving to row 1 shows that Ok takes the
        // current choice and not the preselected one.
        d.findChild<QListWidget *>(QStringLiteral("Fi"))->setCurrentRow(1);
        button(dialog, "cmdOK")->click();
        return d.result();
    });
    EXPECT_EQ(dialog.run(m_ui.dialogs), QDialog::Accepted);
    EXPECT_EQ(m_ui.state.dataFileName, QStringLiteral("zz.mdb"));
    EXPECT_EQ(statusWhileOpen, QStringLiteral("Selecting data"));
    EXPECT_EQ(m_ui.main.status, QStringLiteral("Ready"));
    EXPECT_EQ(m_ui.dialogs.dialogsShown, QStringList{QStringLiteral("Tallyman")});
}

TEST_F(DataFileDialogTest, ProfilesAreListedByTheirNameAmongTheDataFiles)
{
    // The capital extension must be recognised, while shop.tlyserver.bak must not be, since it
    // merely contains the extension.
    useFolder({"shop.mdb", "Branch.TLYSERVER", "shop.tlyserver", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.tlyserver",
               "shop.tlyserver.bak", "notes.txt"},
              QString());
    DataFileDialog dialog(*m_ui.ctx);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Fi"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // The order ignores case: by character code "W" (87) would come before "s" (115). It also fits
    // the file names and not the shown texts, as "shop" alone would sort before "shop.mdb".
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Branch"), QStringLiteral("shop.mdb"), QStringLiteral("shop"),
                                  QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}));
    // Ok on the profile's name takes the profile, not the data file of the same name.
    list->setCurrentRow(2);
    // No run() is needed here: accepting a dialog stores its result even if it was never shown.
    button(dialog, "cmdOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_ui.state.dataFileName, QStringLiteral("shop.tlyserver"));
    EXPECT_EQ(m_ui.state.fullDataPath(), m_dir.filePath(QStringLiteral("shop.tlyserver")));
    EXPECT_EQ(m_ui.state.dataFileShortName(), QStringLiteral("shop"));
}

TEST_F(DataFileDialogTest, BrowseOffersProfilesAndListsOneElsewhereByItsNameAndPlace)
{
    // Starts from empty settings, so that files remembered from an earlier test or run cannot add
    // to the two entries counted below. The temporary object writes the change out when it is
    // destroyed at the end of the statement.
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear();
    useFolder({"tlydata.mdb"}, QString());
    QTemporaryDir elsewhere;
    const QString profile = elsewhere.filePath(QStringLiteral("head office.tlyserver"));
    QFile(profile).open(QIODevice::WriteOnly);
    {
        // The block ends this dialog before the next is built, so the second one has to make its
        // list from what was stored.
        DataFileDialog dialog(*m_ui.ctx);
        // Queued before the click, because cmdBrowse asks for the file while click() is still
        // running.
        m_ui.dialogs.onOpenFile(profile);
        button(dialog, "cmdBrowse")->click();
        EXPECT_TRUE(m_ui.dialogs.lastOpenFilter.startsWith(QStringLiteral("Data files and server profiles (*.mdb *.MDB *.tlyserver")))
            << m_ui.dialogs.lastOpenFilter.toStdString();
        EXPECT_EQ(m_ui.state.dataFileName, profile);
    }
    DataFileDialog dialog(*m_ui.ctx);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Fi"));
    ASSERT_EQ(list->count(), 2);
    // "head office" would sort before "tlydata.mdb", yet it is item 1: entries from elsewhere
    // follow those of the data folder.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("head office (%1)").arg(profile));
    EXPECT_EQ(dialog.selectedName(), profile);
    button(dialog, "cmdOK")->click();
    EXPECT_EQ(m_ui.state.dataFileName, profile);
    EXPECT_EQ(m_ui.state.dataFileShortName(), QStringLiteral("head office"));
}

TEST_F(DataFileDialogTest, OkWithoutASelectionOnlyBeeps)
{
    useFolder({"shop.mdb"}, QString());
    DataFileDialog dialog(*m_ui.ctx);
    // Qt leaves the current row in place when the selection is cleared, so this passes only if Ok
    // looks at the selection and not at the current row.
    dialog.findChild<QListWidget *>(QStringLiteral("Fi"))->clearSelection();
    button(dialog, "cmdOK")->click();
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    // A QDialog starts with result 0, which is also the value of Rejected. The check therefore
    // shows that the dialog was not accepted, not that it stayed open.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(m_ui.state.dataFileName, QString());
}

TEST_F(DataFileDialogTest, WithoutDataFilesTheDialogSaysSoAndOffersNew)
{
    useFolder({}, QString());
    DataFileDialog dialog(*m_ui.ctx);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label2"))->text(), DataFileDialog::noFilesHint(m_ui.state.programFolder));
    // With nothing to select, Enter must lead to New and not to Ok.
    EXPECT_TRUE(button(dialog, "cmdNew")->isDefault());
    EXPECT_FALSE(button(dialog, "cmdOK")->isDefault());
    // The way out at start-up: the program ends without a file.
    EXPECT_TRUE(button(dialog, "cmdCancel")->isEnabled());
    m_ui.dialogs.onDialog([&](QDialog &d) {
        button(dialog, "cmdCancel")->click();
        return d.result();
    });
    EXPECT_EQ(dialog.run(m_ui.dialogs), QDialog::Rejected);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    EXPECT_EQ(m_ui.state.dataFileName, QString());
}

/// New..., answered with a name and a kind.
void answerNew(ScriptedDialogRunner &dialogs, const QString &name, bool demo)
{
    // Name and kind are captured by value, because the handler runs later, when cmdNew is clicked
    // and this function has returned.
    dialogs.onDialog([name, demo](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(name);
        d.findChild<QRadioButton *>(demo ? QStringLiteral("optDemo") : QStringLiteral("optEmpty"))->setChecked(true);
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // click() does nothing on a disabled button, so a name refused this early has to end in
        // reject() for the dialog to finish.
        if (!ok->isEnabled()) {
            d.reject();
            return d.result();
        }
        ok->click();
        return d.result();
    });
}

TEST_F(DataFileDialogTest, NewMakesTheNamedBusinessInTheDataFolderAndChoosesIt)
{
    // Both rounds use the same folder, so the second dialog opens with the first round's file
    // already there; useFolder() just clears the name in use.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "empty");
        const QString name = demo ? QStringLiteral("Try Out") : QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.MDB");
        useFolder({}, QString());
        DataFileDialog dialog(*m_ui.ctx);
        answerNew(m_ui.dialogs, name, demo);
        button(dialog, "cmdNew")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // "Try Out" gains ".mdb", while a name that already ends in ".MDB" is kept as typed.
        const QString file = demo ? QStringLiteral("Try Out.mdb") : name;
        EXPECT_EQ(m_ui.state.dataFileName, file);
        // The same file the data tool makes: it opens, with customers only in the demonstration.
        DbError e;
        auto db = Database::open(m_dir.filePath(file), Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        QVariant customers;
        // A result that tests false means the query ran; the count comes back through the last
        // argument.
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM customers"), {}, &customers));
        EXPECT_EQ(customers.toInt() > 0, demo);
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
        EXPECT_FALSE(m_ui.messenger.busy);
    }
    // Nothing but the two files is left in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DataFileDialogTest, NewRefusesANameTakenOrNoNameAndKeepsTheFileThere)
{
    useFolder({"shop.mdb"}, QString());
    DataFileDialog dialog(*m_ui.ctx);
    // Relies on a file system that tells capitals from small letters; elsewhere both names would
    // mean the same file.
    answerNew(m_ui.dialogs, QStringLiteral("SHOP"), false);
    button(dialog, "cmdNew")->click();
    // "SHOP.mdb" is not "shop.mdb": a new file.
    EXPECT_EQ(m_ui.state.dataFileName, QStringLiteral("SHOP.mdb"));

    DataFileDialog again(*m_ui.ctx);
    answerNew(m_ui.dialogs, QStringLiteral("shop.mdb"), true);
    button(again, "cmdNew")->click();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{QStringLiteral("There is already a data file named shop.mdb in %1. Choose another name.")
                                                     .arg(m_ui.state.programFolder)});
    QFile kept(m_dir.filePath(QStringLiteral("shop.mdb")));
    // useFolder() made the file empty, and a demonstration database would have filled it, so size
    // 0 shows that it was not overwritten.
    EXPECT_EQ(kept.size(), 0);

    // No name, blanks only, a folder separator, and an extension with nothing before it.
    // answerNew() copes with either kind of refusal: a disabled Ok button or a click that does not
    // accept.
    for (const char *bad : {"", "  ", "a/b", ".mdb"}) {
        DataFileDialog third(*m_ui.ctx);
        answerNew(m_ui.dialogs, QString::fromLatin1(bad), false);
        button(third, "cmdNew")->click();
        EXPECT_NE(third.result(), QDialog::Accepted) << bad;
    }
}

TEST_F(DataFileDialogTest, BrowseOpensAFileElsewhereWhichIsListedNextTimeByItsWholePath)
{
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear();
    useFolder({"tlydata.mdb"}, QString());
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("branch.mdb"));
    QFile(other).open(QIODevice::WriteOnly);
    {
        DataFileDialog dialog(*m_ui.ctx);
        m_ui.dialogs.onOpenFile(other);
        button(dialog, "cmdBrowse")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_ui.state.dataFileName, other);
        // A whole path is used as it is, whereas a bare name is looked up in the program folder.
        EXPECT_EQ(m_ui.state.fullDataPath(), other);
    }
    {
        DataFileDialog dialog(*m_ui.ctx);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Fi"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("tlydata.mdb"));
        // A data file elsewhere is listed by its path alone, unlike a profile, which shows its
        // name first.
        EXPECT_EQ(list->item(1)->text(), other);
        EXPECT_EQ(dialog.selectedName(), other);  // the file in use
        // A file of the data folder chosen through Browse is named as the list names it.
        m_ui.dialogs.onOpenFile(m_dir.filePath(QStringLiteral("tlydata.mdb")));
        button(dialog, "cmdBrowse")->click();
        EXPECT_EQ(m_ui.state.dataFileName, QStringLiteral("tlydata.mdb"));
    }
    // A remembered file that is gone is not listed; a cancelled chooser changes nothing.
    QFile::remove(other);
    m_ui.state.dataFileName = QStringLiteral("tlydata.mdb");
    DataFileDialog dialog(*m_ui.ctx);
    EXPECT_EQ(dialog.findChild<QListWidget *>(QStringLiteral("Fi"))->count(), 1);
    // No file is queued for the chooser this time, which stands for the user cancelling it.
    button(dialog, "cmdBrowse")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_ui.state.dataFileName, QStringLiteral("tlydata.mdb"));
}

TEST_F(DataFileDialogTest, EscCancelsOnlyWhenCancelIsEnabled)
{
    // With no name set, tlydata.mdb is taken as the default and Cancel stays disabled; with
    // shop.mdb in use, Cancel is enabled.
    const struct {
        const char *open;
        bool closes;
    } cases[] = {{"", false}, {"shop.mdb", true}};
    useFolder({"shop.mdb", "tlydata.mdb"}, QString());
    for (const auto &c : cases) {
        m_ui.state.dataFileName = QString::fromLatin1(c.open);
        DataFileDialog dialog(*m_ui.ctx);
        // Rejected is 0, the same as a new dialog's result. Starting from -1 makes an ignored Esc
        // distinguishable from one that closed the dialog.
        dialog.setResult(-1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
        EXPECT_EQ(dialog.result() == QDialog::Rejected, c.closes) << c.open;
        if (c.closes) {
            // Cancelling also drops the file in use, so the name goes from shop.mdb to empty.
            EXPECT_EQ(m_ui.state.dataFileName, QString());
        }
    }
}

} // namespace
