#pragma once

#include "datatool/command.h"

/// company FILE --set COLUMN=TEXT ...: another copy's change of the company
/// information, as the company window's Save makes it: the named texts written
/// (trimmed), every other one kept as the file holds it.
class CompanyCommand : public Command {
public:
    QString name() const override { return QStringLiteral("company"); }
    QString usage() const override { return QStringLiteral("company FILE --set COLUMN=TEXT ..."); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
