#pragma once

#include "datatool/command.h"

/// customer FILE NUMBER (--last NAME | --delete): another copy's change of one
/// customer, through the program's own storage: a new last name written over
/// whatever the customer holds (its change counter moves on), or the customer
/// deleted with its quotes.
class CustomerCommand : public Command {
public:
    QString name() const override { return QStringLiteral("customer"); }
    QString usage() const override { return QStringLiteral("customer FILE NUMBER (--last NAME | --delete)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
