/*
 * Tests of the password prompt that a main window provides for ServerPassword::ask(). A living
 * MainWindow is what lets ask() open a box through the dialog runner, so the tests keep one for as
 * long as they expect a question. ask() returns whether the user answered and changes the caller's
 * password only in that case. One test runs the real box and types into it from a timer, while the
 * others check the prompt's text format and that nothing is asked once the window is destroyed.
 */
#include "core/data/server/serverpassword.h"
#include "support/recordingmessenger.h"
#include "support/ui/scripteddialogrunner.h"
#include "ui/app/mainwindow.h"
#include "ui/app/serverpasswordbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct BoxCase {
    const char *name;
    const char *typed;
    bool cancel;         ///< Cancel clicked, else Enter pressed
    bool answered;       ///< what the asker returns
    const char *result;  ///< the password afterwards
};

// The caller's variable holds "untouched" before the call. That tells an empty answer, which
// returns true and stores "", from a cancelled one, which returns false and leaves the variable
// alone.
const BoxCase kBoxCases[] = {
    {"EnterGivesWhatWasTyped", "s3cret WW", false, true, "s3cret WW"},
    {"EnterOnAnEmptyBoxGivesAnEmptyPassword", "", false, true, ""},
    {"CancelDeclinesAndGivesNothing", "s3cret WW", true, false, "untouched"},
};

/// The box the main window sets up, shown for real: its exec() runs while the
/// step answers it as the user would.
class ServerPasswordBoxTest : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override
    {
        m_frame = std::make_unique<MainWindow>(MainWindow::Services{&m_messenger, &m_dialogs, m_dir.path()});
    }

    // m_frame is declared last and so destroyed first, while the messenger and the runner whose
    // addresses it was given still exist.
    QTemporaryDir m_dir;
    RecordingMessenger m_messenger;
    ScriptedDialogRunner m_dialogs;
    std::unique_ptr<MainWindow> m_frame;
};

TEST_P(ServerPasswordBoxTest, AsksWithoutShowingTheTextAndGivesItOnlyOnOk)
{
    const BoxCase &c = GetParam();
    const QString typed = QString::fromLatin1(c.typed);
    // Filled while the box is open and checked after it has closed. The defaults are values the
    // checks reject, so a step that never ran makes the test fail.
    struct Seen {
        bool visible = false;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString shown, prompt;
    } seen;
    m_dialogs.onDialog([&](QDialog &d) {
        // exec() blocks in its own event loop. The zero timer is queued before it and fires inside
        // that loop, when the box is already open and modal.
        QTimer::singleShot(0, &d, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_EQ(box, &d);
            auto *entry = box->findChild<QLineEdit *>();
            ASSERT_TRUE(entry);
            seen.visible = box->isVisible() && entry->isVisible();
            seen.echo = entry->echoMode();
            seen.prompt = box->labelText();
            QTest::keyClicks(entry, typed);
            // displayText() is what the field draws, here one mask character for each typed one:
            // "s3cret WW" gives 9 characters but not the text itself.
            seen.shown = entry->displayText();
            if (c.cancel)
                box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            else
                QTest::keyClick(entry, Qt::Key_Return);
        });
        return d.exec();
    });
    QString password = QStringLiteral("untouched");
    // The prompt names the server by the file name without folder and extension, so shop.tlyserver
    // becomes "shop".
    EXPECT_EQ(ServerPassword::ask(m_dir.filePath(QStringLiteral("shop.tlyserver")), QStringLiteral("clerk"), &password),
              c.answered);
    EXPECT_EQ(password, QString::fromLatin1(c.result));
    EXPECT_EQ(m_dialogs.dialogsShown, QStringList{ServerPasswordBox::title()});
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.echo, QLineEdit::Password);
    EXPECT_EQ(seen.prompt, QStringLiteral("The server of shop asks for the password of the user clerk:"));
    EXPECT_EQ(seen.shown.size(), typed.size());
    if (!typed.isEmpty()) {
        EXPECT_FALSE(seen.shown.contains(QStringLiteral("s3cret")));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ServerPasswordBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase> &i) { return std::string(i.param.name); });

TEST(ServerPasswordBox, TheProfilesNameIsShownAsWrittenNeverAsMarkup)
{
    QTemporaryDir dir;
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    MainWindow frame(MainWindow::Services{&messenger, &dialogs, dir.path()});
    QString shown;
    dialogs.onDialog([&](QDialog &d) {
        auto *label = d.findChild<QLabel *>();
        // The text is taken only from a plain text label. With Qt's default format, which detects
        // rich text, <big> could be read as a tag and vanish from the prompt; shown would then
        // stay empty and the test fail.
        if (label && label->textFormat() == Qt::PlainText)
            shown = label->text();
        // The box is never executed here; the step answers for the user, and Rejected makes ask()
        // return false.
        return int(QDialog::Rejected);
    });
    QString password;
    EXPECT_FALSE(ServerPassword::ask(QStringLiteral("<big>WWW.tlyserver"), QStringLiteral("clerk"), &password));
    EXPECT_EQ(shown, QStringLiteral("The server of <big>WWW asks for the password of the user clerk:"));
}

TEST(ServerPasswordBox, NobodyIsAskedOnceTheMainWindowIsGone)
{
    QTemporaryDir dir;
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    auto frame = std::make_unique<MainWindow>(MainWindow::Services{&messenger, &dialogs, dir.path()});
    // Building the window and destroying it again shows that its prompt goes with it. If the
    // prompt stayed behind, ask() would still try to open a box.
    frame.reset();
    QString password = QStringLiteral("untouched");
    EXPECT_FALSE(ServerPassword::ask(QStringLiteral("shop"), QStringLiteral("clerk"), &password));
    EXPECT_EQ(password, QStringLiteral("untouched"));
    EXPECT_TRUE(dialogs.dialogsShown.isEmpty());
}

} // namespace
