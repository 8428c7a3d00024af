#include "ui/common/blackonwhite.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

void BlackOnWhite::apply(const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        // A drop-down that cannot be typed in is drawn as a button.
        if (qobject_cast<QComboBox *>(w)) {
            p.setColor(QPalette::Button, Qt::white);
            p.setColor(QPalette::ButtonText, Qt::black);
        }
        w->setPalette(p);
    }
}
