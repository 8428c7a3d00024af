#pragma once

#include "datatool/command.h"

/// report FILE KIND [--option N] (--pdf OUT.pdf | --csv OUT.csv [--no-bom]): builds report
/// KIND (1-8, with the option of the program's Reports menu) from data file FILE
/// and writes it as the program prints it, or as CSV.
class ReportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("report"); }
    QString usage() const override
    {
        return QStringLiteral("report FILE KIND [--option N] (--pdf OUT.pdf [--paper a4|letter] | --csv OUT.csv [--no-bom])   (writes a report; "
                              "KIND 1-8, option 0-2 for 2, 30/60/90 for 5)");
    }
    bool needsGui() const override { return true; }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("KIND")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
