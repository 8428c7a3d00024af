#pragma once

#include "datatool/command.h"

/// invoice FILE NUMBER [--undo]: marks a quote invoiced (or takes the mark back)
/// exactly as the customers window does, stock and sales counts included.
class InvoiceCommand : public Command {
public:
    QString name() const override { return QStringLiteral("invoice"); }
    QString usage() const override { return QStringLiteral("invoice FILE NUMBER [--undo]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
