#pragma once

#include "datatool/command.h"

/// stress FILE [--seconds N] [--seed S]: saves new quotes and adds customers in
/// turn, each on its own as the quote and customer editors save, as fast as it can
/// for N seconds (60 when left out), timing every save from the moment it starts to
/// wait for the file. Prints the saves, the failures and the slowest save; exits 1
/// when any save failed. Several at once show whether copies take fair turns.
class StressCommand : public Command {
public:
    QString name() const override { return QStringLiteral("stress"); }
    QString usage() const override { return QStringLiteral("stress FILE [--seconds N] [--seed S]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
