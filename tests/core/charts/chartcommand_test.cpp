#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QFile>
#include <QSize>
#include <gtest/gtest.h>

namespace {

/// The width and height a PNG file's header gives.
QSize pngSize(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG"))
        return {};
    auto word = [&](int at) {
        return int(quint8(head[at])) << 24 | int(quint8(head[at + 1])) << 16 | int(quint8(head[at + 2])) << 8 |
               int(quint8(head[at + 3]));
    };
    return QSize(word(16), word(20));
}

TEST(ChartCommandTest, WritesEachChartAsPngPdfOrCsvAndRefusesWhatIsNoChart)
{
    TestDataFile file;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("20"),
                                QStringLiteral("--items"), QStringLiteral("15"), QStringLiteral("--quotes"),
                                QStringLiteral("60"), QStringLiteral("--seed"), QStringLiteral("2")}),
              0);
    const QString png = file.folder() + QStringLiteral("owed.png");
    ASSERT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("owed"), QStringLiteral("--png"), png}), 0);
    EXPECT_EQ(pngSize(png), QSize(900, 560));
    const QString all = file.folder() + QStringLiteral("all.png");
    ASSERT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("all"), QStringLiteral("--png"), all}), 0);
    EXPECT_EQ(pngSize(all), QSize(1600, 1500));
    const QString pdf = file.folder() + QStringLiteral("stock.pdf");
    ASSERT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("stock"), QStringLiteral("--pdf"), pdf}), 0);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF-"));
    const QString csv = file.folder() + QStringLiteral("owed.csv");
    ASSERT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("owed"), QStringLiteral("--csv"), csv}), 0);
    QFile table(csv);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(table.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Age,Invoices,Owed"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("TOTAL,")));

    QString err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("pie"), QStringLiteral("--png"), png},
                               nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("pie is not a chart"))) << err.toStdString();
    EXPECT_EQ(DataToolRun::run({QStringLiteral("chart"), file.path(), QStringLiteral("owed")}, nullptr, &err), 1);
    EXPECT_FALSE(QFile::exists(file.folder() + QStringLiteral("none.png")));
}

} // namespace
