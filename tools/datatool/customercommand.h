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
    int run(const QStringList &args) override;
};
