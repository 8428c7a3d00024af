#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <sys/types.h>

/// A user of this machine other than the one the tests run as, made for the
/// tests that share a data file between users (only root can make one), and a
/// copy of the data tool run as that user.
class OtherUser {
public:
    /// The user `name`, made when missing with a group of its own and, when
    /// `inGroup`, also a member of `group` (made too). False with the reason when
    /// this is not root or the system would not make it.
    static bool make(const QString &name, const QString &group, bool inGroup, OtherUser *user, QString *why);
    /// A copy of the data tool in `folder`, where any user can run it (the build
    /// folder may be out of their reach); its path, "" when it cannot be made.
    static QString shareTool(const QString &folder);
    /// The data tool this user runs.
    void use(const QString &tool) { m_tool = tool; }

    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }
    QString name() const { return m_name; }
    /// The command that runs the data tool as this user.
    QStringList through() const;
    /// The environment of that copy: its home and runtime folder in `folder`.
    QProcessEnvironment environment(const QString &folder) const;
    /// Runs the data tool as this user to its end; the exit code.
    int run(const QStringList &args, const QString &folder, QString *out = nullptr, QString *err = nullptr) const;

private:
    QString m_name;
    QString m_tool;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
