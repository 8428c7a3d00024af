#include "support/suitefigures.h"

#include <QDir>
#include <QFile>
#include <cstdio>

void SuiteFigures::record(const QString &name, const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    const QString folder = QStringLiteral(TALLYMAN_FIGURES_DIR);
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name + QStringLiteral(".txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(line.toUtf8() + '\n');
}
