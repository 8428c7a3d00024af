#pragma once

#include "datatool/command.h"

/// pdf FILE NUMBER OUT.pdf [--invoice] [--paper a4|letter]: writes quote NUMBER of
/// data file FILE as a quotation (or an invoice) with the drawing code the program
/// prints with, on the paper asked for or else the locale's.
class PdfCommand : public Command {
public:
    QString name() const override { return QStringLiteral("pdf"); }
    QString usage() const override
    {
        return QStringLiteral("pdf FILE NUMBER OUT.pdf [--invoice] [--paper a4|letter]   (writes a quote or invoice as PDF)");
    }
    bool needsGui() const override { return true; }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER"), QStringLiteral("OUT.pdf")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;
};
