#pragma once

#include "core/common/messenger.h"

#include <QStringList>

/// A messenger without windows or sound, for work done without a person. It keeps what the program
/// would have shown, so a command can print it when it gives up.
class DemoMessenger : public Messenger {
public:
    void beep() override {}
    MsgAnswer show(const QString &text, const QString &, MsgIcon, MsgButtons buttons) override
    {
        shown << text;
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void setBusy(bool) override {}

    QStringList shown;
};
