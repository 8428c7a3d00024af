#pragma once

#include <QString>

class DialogRunner;
class QWidget;

/// The password box the program shows when a database server asks for a password
/// that neither ~/.pgpass nor PGPASSWORD supplies: the typed text is not shown and
/// not kept beyond the answer.
class ServerPasswordBox {
public:
    /// Asks for the password of `user` on the server of profile `profile` in a box
    /// over `parent`, shown through `dialogs`; false when the user cancels.
    static bool ask(DialogRunner &dialogs, QWidget *parent, const QString &profile, const QString &user,
                    QString *password);
    static QString title() { return QStringLiteral("Server password"); }
    static QString prompt(const QString &profile, const QString &user);
};
