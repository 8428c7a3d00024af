#pragma once

#include "datatool/command.h"

/// repair FILE: what Admin ▸ Repair database does, also for a file the program
/// refuses to open because it is damaged. Refused while another copy has it open.
class RepairCommand : public Command {
public:
    QString name() const override { return QStringLiteral("repair"); }
    QString usage() const override { return QStringLiteral("repair FILE   (rebuilds the indexes, or saves what can be read)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
