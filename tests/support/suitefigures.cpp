#include "support/suitefigures.h"

#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {
QString folder()
{
    return QStringLiteral(TALLYMAN_FIGURES_DIR);
}
} // namespace

void SuiteFigures::record(const QString &name, const QString &line)
{
    // The same test on the server keeps a figure of its own beside the data file's.
    const bool server = TestDataFile::serverEngine();
    const QString said = server ? QStringLiteral("on the server, ") + line : line;
    std::printf("%s\n", qPrintable(said));
    QDir().mkpath(folder());
    // Whole or not at all: cases finishing together each write the line.
    QSaveFile f(folder() + u'/' + name + (server ? QStringLiteral("-server.txt") : QStringLiteral(".txt")));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(said.toUtf8() + '\n');
        f.commit();
    }
}

QMap<QString, int> SuiteFigures::tally(const QString &name, const QString &item, const QString &outcome)
{
    const QString items = folder() + u'/' + name + QStringLiteral(".items");
    QDir().mkpath(items);
    QString file = item;
    file.replace(u'/', u'_');
    QSaveFile f(items + u'/' + file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(outcome.toUtf8());
        f.commit();
    }
    QMap<QString, int> counts;
    for (const QString &entry : QDir(items).entryList(QDir::Files)) {
        QFile kept(items + u'/' + entry);
        if (kept.open(QIODevice::ReadOnly))
            ++counts[QString::fromUtf8(kept.readAll())];
    }
    return counts;
}
