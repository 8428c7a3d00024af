/*
 * Passes each request straight to Qt's modal loops and returns only when the user has finished.
 * The two file choosers build their own dialog and turn every way of not choosing into an empty
 * string, the one sign of a cancel that callers test.
 */
#include "ui/common/dialogrunner.h"

#include "ui/common/modaldialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>

int QtDialogRunner::exec(QDialog &dialog)
{
    return dialog.exec();
}

QAction *QtDialogRunner::popup(QMenu &menu, const QPoint &globalPos)
{
    return menu.exec(globalPos);
}

QString QtDialogRunner::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                     const QString &filter)
{
    // QFileDialog::getSaveFileName keeps its dialog on the stack, under `parent`.
    ModalDialog<QFileDialog> dialog(parent, caption, proposed, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile admits a name that does not exist yet, which a new export needs.
    dialog->setFileMode(QFileDialog::AnyFile);
    // The holder is tested again after exec because the dialog can be gone by then, and its
    // selection must not be read.
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return QString();
    return dialog->selectedFiles().value(0);
}

QString QtDialogRunner::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    ModalDialog<QFileDialog> dialog(parent, caption, QString(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return QString();
    // value(0) gives an empty string for an empty selection, where at(0) would need an entry.
    return dialog->selectedFiles().value(0);
}
