#pragma once

#include "paint/messenger.h"

/// Messages of the core on standard error, one line each, in the tool's own
/// "tallyman-data: " form. There is no one to answer: questions get No/Cancel.
class ConsoleMessenger : public Messenger {
public:
    void beep() override {}
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    void setBusy(bool) override {}
};
