#pragma once

#include "datatool/command.h"

/// hold FILE: keeps FILE open shared, as a running copy of the program does, until
/// standard input closes. Prints "held" once the file is open.
class HoldCommand : public Command {
public:
    QString name() const override { return QStringLiteral("hold"); }
    QString usage() const override { return QStringLiteral("hold FILE   (keeps FILE open shared until stdin closes)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
