/*
 * Sends a widget a press and a release for each character.
 */
#include "support/ui/keytyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void KeyTyping::type(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Qt's letter keys have the capitals' codes: "a" goes out as Key_A (0x41) with text "a".
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}
