/*
 * Carries out the Messenger calls with Qt: a modal QMessageBox, the application's beep and the
 * application-wide override cursor. show() translates the icon and buttons into Qt's, runs the
 * box, and translates the result back into a MsgAnswer.
 */
#include "ui/common/qtmessenger.h"

#include "ui/common/modaldialog.h"
#include "ui/common/normalpointer.h"

#include <QApplication>
#include <QMessageBox>

void QtMessenger::beep()
{
    QApplication::beep();
}

MsgAnswer QtMessenger::show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    ModalDialog<QMessageBox> box(m_parent);
    box->setWindowTitle(title.isEmpty() ? QStringLiteral("Tallyman") : title);
    box->setText(text);
    switch (icon) {
    case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    int r = 0;
    {
        // The inner scope ends right after exec(), so this object lives only while the box is
        // open.
        const NormalPointer pointer;
        r = box->exec();
    }
    // Tested before r is looked at, since a box that is gone has given no answer to translate.
    if (!box) {
        // Deleted with its parent before an answer: the answer that changes nothing.
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo: return MsgAnswer::No;
        }
    }
    switch (r) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Ok;
    }
}

void QtMessenger::setBusy(bool busy)
{
    if (busy) {
        // Qt stacks override cursors; pushing only when there is none keeps repeated busy calls at
        // one entry.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Empties the whole stack, cursors pushed by other code included, so one call ends the
        // busy state however many there were.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}
