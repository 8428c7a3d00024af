/*
 * Stores each message in `shown` and answers it at once, so code that asks questions runs without
 * a user.
 */
#include "support/recordingmessenger.h"

#include <QStringList>

MsgAnswer RecordingMessenger::show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    shown.append({text, title, icon, buttons});
    // Each message takes one scripted answer, even one with only an OK button, so the script must
    // count those too.
    if (!m_answers.empty()) {
        const MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (buttons) {
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    default: return MsgAnswer::Ok;
    }
}

QStringList RecordingMessenger::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}
