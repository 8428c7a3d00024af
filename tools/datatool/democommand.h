#pragma once

#include "datatool/command.h"

/// demo FILE [--customers N] [--items N] [--quotes N] [--seed S] [--log LOG]: adds
/// demo records to an existing data file through the program's own storage code;
/// with --log, appends a line to LOG after each committed batch of quotes.
class DemoCommand : public Command {
public:
    QString name() const override { return QStringLiteral("demo"); }
    QString usage() const override
    {
        return QStringLiteral("demo FILE [--customers N] [--items N] [--quotes N] [--seed S] [--log LOG]");
    }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
