#pragma once

#include <QString>

enum class MsgIcon { None, Information, Exclamation, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

/// The seam for message boxes, the beep and the busy pointer. Windows use the Qt
/// implementation; tests use a recording one that answers from a script. An empty
/// title shows the application's name.
class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void beep() = 0;
    virtual MsgAnswer show(const QString &text, const QString &title = QString(),
                           MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok) = 0;
    /// Hourglass on (true) or back to the normal pointer (false).
    virtual void setBusy(bool busy) = 0;

    /// Beep, then show: the form of every error and refusal message.
    MsgAnswer alert(const QString &text, const QString &title = QString(),
                    MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok)
    {
        beep();
        return show(text, title, icon, buttons);
    }
};

/// Hourglass for a scope; the normal pointer comes back on every exit path.
class BusyPointer {
public:
    explicit BusyPointer(Messenger &m) : m_messenger(m) { m_messenger.setBusy(true); }
    ~BusyPointer() { restore(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void restore()
    {
        if (m_active) {
            m_active = false;
            m_messenger.setBusy(false);
        }
    }

private:
    Messenger &m_messenger;
    bool m_active = true;
};
