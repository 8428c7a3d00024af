/*
 * Plays back queued answers in the order they were scripted, with a separate queue for each kind
 * of request. What was asked is recorded before the queue is consulted, so a test can check it
 * even when nothing was scripted. An unscripted dialog fails the test, while an unscripted popup
 * or file chooser counts as cancelled.
 */
#include "support/ui/scripteddialogrunner.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <gtest/gtest.h>

void ScriptedDialogRunner::choosePopup(const QString &entry)
{
    onPopup([entry](QMenu &menu) -> QAction * {
        for (QAction *a : menu.actions()) {
            QString plain = a->text();
            plain.remove(u'&');
            // A disabled entry gives null, as if the user had chosen nothing.
            if (a->objectName() == entry || a->text() == entry || plain == entry)
                return a->isEnabled() ? a : nullptr;
        }
        return nullptr;
    });
}

int ScriptedDialogRunner::exec(QDialog &dialog)
{
    dialogsShown << dialog.windowTitle();
    if (m_dialogs.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a dialog opened from within this step gets the next
    // one.
    DialogStep step = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    return step(dialog);
}

QAction *ScriptedDialogRunner::popup(QMenu &menu, const QPoint &)
{
    lastPopupEntries.clear();
    for (QAction *a : menu.actions()) {
        if (!a->isSeparator())
            lastPopupEntries << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
    }
    if (m_popups.empty())
        return nullptr;
    PopupStep step = std::move(m_popups.front());
    m_popups.pop_front();
    QAction *chosen = step(menu);
    // The action is triggered here as well as returned, so its connected slots run before the
    // caller sees the result.
    if (chosen)
        chosen->trigger();
    return chosen;
}

QString ScriptedDialogRunner::saveFileName(QWidget *, const QString &, const QString &proposed, const QString &)
{
    lastProposedFile = proposed;
    if (m_files.empty())
        return QString();
    QString name = m_files.front();
    m_files.pop_front();
    return name;
}

QString ScriptedDialogRunner::openFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    lastOpenFilter = filter;
    if (m_openFiles.empty())
        return QString();
    QString name = m_openFiles.front();
    m_openFiles.pop_front();
    return name;
}
