#pragma once

#include <QString>

/// What child windows report to the main window (its five public operations).
/// MainFrm implements it; window tests use a recording one.
class MainWindowOps {
public:
    virtual ~MainWindowOps() = default;
    /// Non-empty text shows as the status; empty shows "Ready".
    virtual void setStatus(const QString &s) = 0;
    /// A data window opened (true) or closed (false) its result sets.
    virtual void setUserCnt(bool adding) = 0;
    /// An administration window opened (true) or closed (false).
    virtual void admNotifyStatus(bool opened) = 0;
    virtual void setInvTracking(bool on) = 0;
    /// Broadcast to the child windows other than `frm`; no window uses it at present.
    virtual void updateViews(const QString &frm, int utype, const QString &msg, int code) = 0;
};
