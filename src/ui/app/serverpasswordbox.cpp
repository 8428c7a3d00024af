/*
 * Builds a one-line password box, runs it through the DialogRunner and hands the typed text back
 * through a pointer. ask() takes its wording from title() and prompt().
 */
#include "ui/app/serverpasswordbox.h"

#include "core/data/server/serverprofile.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/modaldialog.h"
#include "ui/common/normalpointer.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

QString ServerPasswordBox::prompt(const QString &profile, const QString &user)
{
    const QString name = ServerProfile::isProfile(profile) ? ServerProfile::nameOf(profile) : profile;
    const QString who = user.isEmpty() ? QStringLiteral("your user") : QStringLiteral("the user %1").arg(user);
    // Both values go into one arg() call, so a "%2" inside a profile's name is not replaced in its
    // turn.
    return QStringLiteral("The server of %1 asks for the password of %2:").arg(name, who);
}

bool ServerPasswordBox::ask(DialogRunner &dialogs, QWidget *parent, const QString &profile, const QString &user,
                            QString *password)
{
    ModalDialog<QInputDialog> box(parent);
    box->setWindowTitle(title());
    box->setInputMode(QInputDialog::TextInput);
    box->setTextEchoMode(QLineEdit::Password);
    box->setLabelText(prompt(profile, user));
    // A profile's name is shown as written, never as markup.
    if (auto *label = box->findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (auto *entry = box->findChild<QLineEdit *>())
        entry->setAccessibleName(QStringLiteral("Password"));
    int answer = QDialog::Rejected;
    {
        // The pointer object lives just as long as the box is on screen.
        const NormalPointer pointer;
        answer = dialogs.exec(*box);
    }
    // The box can be deleted while exec() runs, so it is tested before it is read. On false,
    // *password is left untouched.
    if (!box || answer != QDialog::Accepted)
        return false;
    *password = box->textValue();
    box->setTextValue(QString());
    return true;
}
