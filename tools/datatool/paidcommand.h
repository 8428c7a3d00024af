#pragma once

#include "datatool/command.h"

/// paid FILE NUMBER [--not]: marks an invoice paid (or not paid).
class PaidCommand : public Command {
public:
    QString name() const override { return QStringLiteral("paid"); }
    QString usage() const override { return QStringLiteral("paid FILE NUMBER [--not]"); }
    int run(const QStringList &args) override;
};
