#pragma once

#include "datatool/command.h"

/// customer FILE NUMBER (--last NAME | --set COLUMN=TEXT ... | --delete): another
/// copy's change of one customer, through the program's own storage: a new last
/// name or the named columns of positions 0..18 written over whatever the customer
/// holds (the rest kept as stored; its change counter moves on), or the customer
/// deleted with its quotes.
class CustomerCommand : public Command {
public:
    QString name() const override { return QStringLiteral("customer"); }
    QString usage() const override
    {
        return QStringLiteral("customer FILE NUMBER (--last NAME | --set COLUMN=TEXT ... | --delete)");
    }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
