#pragma once

#include "datatool/command.h"

/// compact FILE: what Admin ▸ Compact database does (a backup copy first, then
/// the compact copy checked and put in the file's place). Refused while another
/// copy has the file open; any failure leaves FILE as it was.
class CompactCommand : public Command {
public:
    QString name() const override { return QStringLiteral("compact"); }
    QString usage() const override { return QStringLiteral("compact FILE   (refused while another copy has it open)"); }
    QStringList arguments() const override { return {QStringLiteral("FILE")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
