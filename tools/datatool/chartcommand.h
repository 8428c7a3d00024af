#pragma once

#include "datatool/command.h"

/// chart FILE KIND (--png OUT | --pdf OUT | --csv OUT): one chart of the business
/// at a glance (sales, owed, customers, items, stock; "all" for the whole page)
/// drawn as the window draws it, or its figures as CSV.
class ChartCommand : public Command {
public:
    QString name() const override { return QStringLiteral("chart"); }
    QString usage() const override
    {
        return QStringLiteral("chart FILE KIND (--png OUT | --pdf OUT | --csv OUT) [--paper a4|letter]   "
                              "(KIND: sales, owed, customers, items, stock or all)");
    }
    bool needsGui() const override { return true; }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("KIND")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
