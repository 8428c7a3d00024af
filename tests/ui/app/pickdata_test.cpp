/*
 * Tests of the dialog that picks a data file from the program folder. A test first puts files in a
 * temporary folder and points the shared state at it, and only then constructs the dialog, because
 * construction already selects an entry and settles DataFileName. After that the tests press its
 * buttons and keys directly or go through run(), where a scripted step acts as the user. The
 * outcome is read back from the state, the recorded messages and the status text.
 */
#include "support/ui/testui.h"
#include "ui/app/pickdata.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PreselectCase {
    const char *name;
    QStringList files;
    const char *open;      ///< DataFileName when the dialog opens
    const char *selected;  ///< entry selected, "" for none
    const char *fileName;  ///< DataFileName once the dialog is open
    // In the table this is true exactly where open is not empty, even when the folder lists no
    // data file.
    bool cancelEnabled;
    bool noFiles;
};

// Only the default name tlydata.mdb goes into DataFileName at once. Any other preselected name
// waits for OK: {"shop.mdb"} selects shop.mdb but leaves DataFileName "". TLYDATA.MDB is listed
// but does not count as the default, so b.mdb is selected. The last row shows that a name in use
// is cleared when no data file is found.
const PreselectCase kPreselect[] = {
    {"DefaultAmongOthers", {"other.mdb", "tlydata.mdb"}, "", "tlydata.mdb", "tlydata.mdb", false, false},
    {"SingleFileOfAnotherName", {"shop.mdb"}, "", "shop.mdb", "", false, false},
    {"FileInUseFromFileData", {"a.mdb", "shop.mdb", "tlydata.mdb"}, "shop.mdb", "shop.mdb", "shop.mdb", true, false},
    {"CapitalExtensionIsListed", {"OLD.MDB", "notes.txt"}, "", "OLD.MDB", "", false, false},
    {"NamesAreComparedExactly", {"TLYDATA.MDB", "b.mdb"}, "", "b.mdb", "", false, false},
    {"NoDataFiles", {"notes.txt"}, "shop.mdb", "", "", true, true},
};

class PickDataTest : public ::testing::Test {
protected:
    // Must run before the dialog is constructed. The files get no content, so these tests rest on
    // names alone.
    void useFolder(const QStringList &files, const QString &open)
    {
        for (const QString &f : files) {
            QFile file(m_dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ui.state.ProgramFolder = m_dir.path() + u'/';
        ui.state.DataFileName = open;
    }
    static QPushButton *button(PickData &d, const char *name) { return d.findChild<QPushButton *>(QString::fromLatin1(name)); }

    // Declared before ui, so the folder is removed only after the state that points at it is gone.
    QTemporaryDir m_dir;
    TestUi ui;
};

class PickDataPreselect : public PickDataTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(PickDataPreselect, SelectsAsTheRulesSay)
{
    const PreselectCase &c = GetParam();
    useFolder(c.files, QString::fromLatin1(c.open));
    PickData dialog(*ui.ctx);
    EXPECT_EQ(dialog.selectedName(), QString::fromLatin1(c.selected));
    EXPECT_EQ(ui.state.DataFileName, QString::fromLatin1(c.fileName));
    EXPECT_EQ(button(dialog, "cmdCancel")->isEnabled(), c.cancelEnabled);
    EXPECT_EQ(dialog.noFiles(), c.noFiles);
}

INSTANTIATE_TEST_SUITE_P(Folders, PickDataPreselect, ::testing::ValuesIn(kPreselect),
                         [](const ::testing::TestParamInfo<PreselectCase> &i) { return std::string(i.param.name); });

TEST_F(PickDataTest, OkTakesTheSelectedFileAndTheStatusShowsTheChoosing)
{
    useFolder({"shop.mdb", "zz.mdb"}, QString());
    PickData dialog(*ui.ctx);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label2"))->text(), PickData::hint());
    QString statusWhileOpen;
    ui.dialogs.onDialog([&](QDialog &d) {
        // Read inside the step, because the status is back at "Ready" once run() returns.
        statusWhileOpen = ui.main.status;
        // Opening selected shop.mdb in row 0. Moving to row 1 shows that OK takes the current row,
        // not the preselected one.
        d.findChild<QListWidget *>(QStringLiteral("Fi"))->setCurrentRow(1);
        button(dialog, "cmdOK")->click();
        return d.result();
    });
    EXPECT_EQ(dialog.run(ui.dialogs), QDialog::Accepted);
    EXPECT_EQ(ui.state.DataFileName, QStringLiteral("zz.mdb"));
    EXPECT_EQ(statusWhileOpen, QStringLiteral("Selecting data"));
    EXPECT_EQ(ui.main.status, QStringLiteral("Ready"));
    EXPECT_EQ(ui.dialogs.dialogsShown, QStringList{QStringLiteral("Tallyman")});
}

TEST_F(PickDataTest, OkWithoutASelectionOnlyBeeps)
{
    useFolder({"shop.mdb"}, QString());
    PickData dialog(*ui.ctx);
    // A single file is preselected, so the selection has to be removed first.
    dialog.findChild<QListWidget *>(QStringLiteral("Fi"))->clearSelection();
    button(dialog, "cmdOK")->click();
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(ui.state.DataFileName, QString());
}

TEST_F(PickDataTest, WithoutDataFilesTheUserIsToldAndNoFileIsChosen)
{
    useFolder({}, QStringLiteral("tlydata.mdb"));
    PickData dialog(*ui.ctx);
    // run() gives up before showing anything: the runner records no dialog, and the message with
    // its beep takes the dialog's place.
    EXPECT_EQ(dialog.run(ui.dialogs), QDialog::Rejected);
    EXPECT_EQ(ui.messenger.texts(), QStringList{QStringLiteral("Error, no database files(*.mdb) in ") + ui.state.ProgramFolder});
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_TRUE(ui.dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(ui.state.DataFileName, QString());
    EXPECT_EQ(ui.main.status, QStringLiteral("Ready"));
}

TEST_F(PickDataTest, EscCancelsOnlyWhenCancelIsEnabled)
{
    const struct {
        const char *open;
        bool closes;
    } cases[] = {{"", false}, {"shop.mdb", true}};
    useFolder({"shop.mdb", "tlydata.mdb"}, QString());
    for (const auto &c : cases) {
        // Set before each construction, since the dialog decides then whether Cancel is enabled.
        ui.state.DataFileName = QString::fromLatin1(c.open);
        PickData dialog(*ui.ctx);
        // A new QDialog already has result 0, which equals Rejected. With -1 in its place,
        // Rejected can only come from the Esc key.
        dialog.setResult(-1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
        EXPECT_EQ(dialog.result() == QDialog::Rejected, c.closes) << c.open;
        if (c.closes) {
            EXPECT_EQ(ui.state.DataFileName, QString());
        }
    }
}

} // namespace
