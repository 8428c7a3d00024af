#pragma once

#include "datatool/command.h"

/// create FILE [--demo]: writes a new data file, optionally with demo records;
/// create --server PROFILE [--demo]: the same into the empty database the profile names.
class CreateCommand : public Command {
public:
    QString name() const override { return QStringLiteral("create"); }
    QString usage() const override { return QStringLiteral("create FILE [--demo] | create --server PROFILE [--demo]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
