/*
 * Prints each message as one error line and answers at once, without waiting for input.
 */
#include "datatool/consolemessenger.h"

#include "datatool/command.h"

MsgAnswer ConsoleMessenger::show(const QString &text, const QString &title, MsgIcon, MsgButtons buttons)
{
    QString line = text;
    line.replace(u'\n', u' ');
    if (!title.isEmpty())
        line = title + QStringLiteral(": ") + line;
    // Used only to print; its exit code does not affect the answer.
    Command::fail(line);
    switch (buttons) {
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::Ok: break;
    }
    return MsgAnswer::Ok;
}
