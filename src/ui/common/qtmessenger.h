/*
 * Declares the Messenger that speaks through Qt widgets, with a parent that can be changed between
 * message boxes.
 */
#pragma once

#include "paint/messenger.h"

class QWidget;

/// Message boxes, beep and pointer through Qt.
class QtMessenger : public Messenger {
public:
    explicit QtMessenger(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void beep() override;
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    void setBusy(bool busy) override;

private:
    // Not owned; each show() reads it anew.
    QWidget *m_parent = nullptr;
};
