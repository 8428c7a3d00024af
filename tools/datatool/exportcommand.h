#pragma once

#include "datatool/command.h"

/// export FILE items OUT.csv: writes the catalogue as Inventory's export does.
class ExportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export"); }
    QString usage() const override { return QStringLiteral("export FILE items OUT.csv"); }
    QStringList arguments() const override
    {
        return {QStringLiteral("FILE"), QStringLiteral("TABLE"), QStringLiteral("OUT")};
    }

protected:
    int run(const QCommandLineParser &line) override;
};
