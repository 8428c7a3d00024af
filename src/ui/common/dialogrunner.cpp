#include "ui/common/dialogrunner.h"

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
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}
