#pragma once

#include "datatool/command.h"

/// item FILE NUMBER [--delete]: prints a catalogue item as the inventory window
/// lists it, or deletes it as the window's Delete does (tests use it as another
/// copy of the program).
class ItemCommand : public Command {
public:
    QString name() const override { return QStringLiteral("item"); }
    QString usage() const override { return QStringLiteral("item FILE NUMBER [--delete]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
