#pragma once

#include "datatool/command.h"

/// export FILE items|customers|quotes OUT.csv: writes the catalogue, the customer list or the quotes as CSV.
class ExportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export"); }
    QString usage() const override { return QStringLiteral("export FILE items|customers|quotes OUT.csv"); }
    QStringList arguments() const override
    {
        return {QStringLiteral("FILE"), QStringLiteral("TABLE"), QStringLiteral("OUT")};
    }

protected:
    int run(const QCommandLineParser &line) override;
};
