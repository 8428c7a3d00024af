#pragma once

#include <QString>

class QWidget;

/// Typing as the platform sends it: each character as its key with its text, so
/// that a box's key filter sees what a keyboard gives it.
class KeyTyping {
public:
    static void type(QWidget *box, const QString &text);
};
