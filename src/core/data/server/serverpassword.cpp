/*
 * Keeps one process-wide callback that supplies passwords; until one is set, asking returns false
 * and leaves the password untouched.
 */
#include "core/data/server/serverpassword.h"

#include <utility>

namespace {
ServerPassword::Asker &asker()
{
    static ServerPassword::Asker a;
    return a;
}
} // namespace

void ServerPassword::setAsker(Asker a)
{
    asker() = std::move(a);
}

bool ServerPassword::ask(const QString &profile, const QString &user, QString *password)
{
    return asker() && asker()(profile, user, password);
}
