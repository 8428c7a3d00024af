#pragma once

#include <QString>
#include <functional>

/// Where a password comes from when the server asks for one that neither the
/// server's password file nor the environment supplies: the window asks in a box,
/// the data tool at the terminal. Nothing is stored; the connection keeps it in
/// memory while it is open, to reconnect.
class ServerPassword {
public:
    /// Asks for the password of `user` on the server profile `profile`; false when
    /// the user declines (or nobody can be asked).
    using Asker = std::function<bool(const QString &profile, const QString &user, QString *password)>;

    static void setAsker(Asker asker);
    /// Asks through the asker set; false when none is set.
    static bool ask(const QString &profile, const QString &user, QString *password);
};
