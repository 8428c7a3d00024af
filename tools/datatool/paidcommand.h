#pragma once

#include "datatool/command.h"

/// paid FILE NUMBER [--not]: marks an invoice paid (or not paid).
class PaidCommand : public Command {
public:
    QString name() const override { return QStringLiteral("paid"); }
    QString usage() const override { return QStringLiteral("paid FILE NUMBER [--not]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
