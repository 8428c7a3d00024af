/*
 * Offers one --paper option and one reading of it to the commands that write documents.
 */
#include "datatool/paperoption.h"

#include <QCommandLineParser>

namespace {
// Definition and lookup both use this name, so they cannot drift apart.
const QString Name = QStringLiteral("paper");
}

QCommandLineOption PaperOption::option()
{
    return QCommandLineOption(Name, QStringLiteral("The paper: a4 or letter (default: the locale's paper)."),
                              QStringLiteral("SIZE"));
}

std::optional<Paper::Size> PaperOption::read(const QCommandLineParser &line)
{
    if (!line.isSet(Name))
        return Paper::forUser();
    return Paper::parse(line.value(Name));
}
