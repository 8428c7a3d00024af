#pragma once

#include "datatool/command.h"

/// backup FILE [DIR]: writes a dated copy of FILE into DIR (by default the
/// `Backups` folder beside it), keeping the newest 20 there. Works while other
/// copies have the file open; prints the copy's path.
class BackupCommand : public Command {
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString usage() const override { return QStringLiteral("backup FILE [DIR]   (a dated copy; the newest 20 are kept)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }
    QStringList optionalArguments() const override { return {QStringLiteral("DIR")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
