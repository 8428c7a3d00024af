#pragma once

#include "datatool/command.h"

/// import FILE items|customers CSV [--dry-run] [--update] [--create-missing] [--skip-refused]:
/// reads the catalogue or the customer list from a CSV file as the windows' imports do, prints the
/// counts and the refusals, and writes every accepted row in one transaction
/// after a backup copy; a file with a refused row writes nothing unless
/// --skip-refused is given.
class ImportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import"); }
    QString usage() const override
    {
        return QStringLiteral("import FILE items|customers CSV [--dry-run] [--update] [--create-missing] [--skip-refused]");
    }
    QStringList arguments() const override
    {
        return {QStringLiteral("FILE"), QStringLiteral("TABLE"), QStringLiteral("CSV")};
    }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
