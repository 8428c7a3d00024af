#include "ui/common/blackonwhite.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QPalette>
#include <QScrollBar>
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
        // Plain white scroll bars: the style's shaded ones take longer to draw than a
        // screenful of cells, and are drawn again whenever a list changes length.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                bar->setStyleSheet(QStringLiteral("background-color: white;"));
        }
    }
}
