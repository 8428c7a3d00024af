#pragma once

#include "datatool/command.h"

/// check FILE: opens FILE exclusively and checks it is whole and its figures agree
/// (integrity, stored totals against the lines, sales counts against the invoiced
/// lines, counters ahead of the numbers). One line per finding on stderr; exit 0
/// only when the file is clean.
class CheckCommand : public Command {
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("check FILE   (integrity and figures; exit 0 when clean)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
