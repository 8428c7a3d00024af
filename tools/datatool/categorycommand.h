#pragma once

#include "datatool/command.h"

/// category FILE NAME [--before CATEGORY | --delete]: adds a category just before
/// another ("Service" unless told), or deletes one that has no items, as the
/// administration window does; prints the categories as stored afterwards.
class CategoryCommand : public Command {
public:
    QString name() const override { return QStringLiteral("category"); }
    QString usage() const override { return QStringLiteral("category FILE NAME [--before CATEGORY | --delete]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NAME")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
