#pragma once

#include "datatool/command.h"

/// repair FILE: what Admin ▸ Repair database does, also for a file the program
/// refuses to open because it is damaged. Refused while another copy has it open.
/// A repaired copy that lost most of a table replaces the file only when the user
/// says yes on the terminal or gives --accept-loss.
class RepairCommand : public Command {
public:
    QString name() const override { return QStringLiteral("repair"); }
    QString usage() const override
    {
        return QStringLiteral("repair FILE [--accept-loss]   (rebuilds the indexes, or saves what can be read)");
    }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
