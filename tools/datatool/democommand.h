#pragma once

#include "datatool/command.h"

/// demo FILE [--customers N] [--items N] [--quotes N] [--seed S]: adds demo
/// records to an existing data file through the program's own storage code.
class DemoCommand : public Command {
public:
    QString name() const override { return QStringLiteral("demo"); }
    QString usage() const override
    {
        return QStringLiteral("demo FILE [--customers N] [--items N] [--quotes N] [--seed S]");
    }
    int run(const QStringList &args) override;
};
