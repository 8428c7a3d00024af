#pragma once

#include "datatool/command.h"

/// copy SOURCE TARGET: copies a whole data source (a data file or a server profile)
/// into a new data file or an empty server database, and prints the rows of each
/// table and the totals checked. A target that exists or holds a business is refused;
/// a copy that fails leaves no target behind.
class CopyCommand : public Command {
public:
    QString name() const override { return QStringLiteral("copy"); }
    QString usage() const override
    {
        return QStringLiteral("copy SOURCE TARGET   (a data file or server profile each; the target new or empty)");
    }
    QStringList arguments() const override { return {QStringLiteral("SOURCE"), QStringLiteral("TARGET")}; }

protected:
    int run(const QCommandLineParser &line) override;
};
