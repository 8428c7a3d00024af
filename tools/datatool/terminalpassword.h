#pragma once

#include <QString>

/// The data tool's answer when a database server asks for a password that neither
/// ~/.pgpass nor PGPASSWORD supplies: it asks at the terminal (/dev/tty, so a
/// redirected input or output does not matter) with echo off. Without a terminal
/// it declines, and the open fails with the server's own reason.
class TerminalPassword {
public:
    /// Asks for the password of `user` on the server of `profile`; false when
    /// there is no terminal or the input ends before a line.
    static bool ask(const QString &profile, const QString &user, QString *password);
    /// The prompt written to the terminal.
    static QString prompt(const QString &profile, const QString &user);
};
