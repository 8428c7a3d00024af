#pragma once

#include "datatool/command.h"

/// create FILE [--demo]: writes a new data file, optionally with demo records.
class CreateCommand : public Command {
public:
    QString name() const override { return QStringLiteral("create"); }
    QString usage() const override { return QStringLiteral("create FILE [--demo]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
