#pragma once

#include "paint/messenger.h"

#include <QList>
#include <QString>
#include <deque>

/// Records every message, beep and pointer change; answers questions from a
/// script (first button when the script is empty).
class RecordingMessenger : public Messenger {
public:
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon;
        MsgButtons buttons;
    };

    void beep() override { ++beeps; }
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    void setBusy(bool b) override { busy = b; }

    void answer(MsgAnswer a) { m_answers.push_back(a); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList texts() const;
    void clear() { shown.clear(); beeps = 0; }

    QList<Shown> shown;
    int beeps = 0;
    bool busy = false;

private:
    std::deque<MsgAnswer> m_answers;
};
