#include "core/printing/reportcsv.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// A reader of RFC 4180 text written apart from the writer: quoted fields may hold
/// commas, doubled quotes and line breaks; records end with CRLF.
QList<QStringList> readCsv(const QString &text, bool *wellFormed)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool afterQuote = false;
    *wellFormed = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                field += ch;
            }
        } else if (ch == u'"' && field.isEmpty() && !afterQuote) {
            quoted = true;
        } else if (ch == u',') {
            record << field;
            field.clear();
            afterQuote = false;
        } else if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            afterQuote = false;
            ++i;
        } else if (afterQuote || ch == u'"' || ch == u'\n' || ch == u'\r') {
            *wellFormed = false;
            field += ch;
        } else {
            field += ch;
        }
    }
    if (quoted || !field.isEmpty() || !record.isEmpty())
        *wellFormed = false;
    return records;
}

TEST(ReportCsvTest, CellsWithCommasQuotesAndLineBreaksReadBackAsTheyWere)
{
    ReportContent c;
    c.ColCount = 3;
    c.ColChars = {22, 35, 10};
    c.ColHead = {QStringLiteral("Customer"), QStringLiteral("Company"), QStringLiteral("Total Sales")};
    const QList<QStringList> rows = {
        {QStringLiteral("#12  Adams"), QStringLiteral("Smith, Jones & Co"), QStringLiteral("1500.5")},
        {QStringLiteral("#7  "), QStringLiteral("The \"Best\" Tools"), QStringLiteral("-3")},
        {QStringLiteral("#8  O'Neil"), QStringLiteral("Line one\nline two\r\nthree"), QStringLiteral("0")},
        {QStringLiteral("#9  M\u00fcller"), QStringLiteral("\u00c5ngstr\u00f6m \u20ac"), QStringLiteral("12.25")},
        {QString(), QStringLiteral("\"\""), QStringLiteral(",")},
    };
    for (const QStringList &r : rows)
        c.RepCells << r;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    QString error;
    ASSERT_TRUE(ReportCsv::write(c, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.startsWith("Customer,Company,Total Sales\r\n"));
    bool wellFormed = false;
    const QList<QStringList> back = readCsv(QString::fromUtf8(bytes), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back[0], c.ColHead);
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(back[r + 1], rows[r]) << r;
}

TEST(ReportCsvTest, TheRowOfDashesIsLeftOutAndTheTotalKept)
{
    ReportContent c;
    c.ColCount = 3;
    c.ColHead = {QStringLiteral("Category"), QStringLiteral("Quantity"), QStringLiteral("Amount")};
    c.RepCells = {QStringLiteral("Parts"), QStringLiteral("31"), QStringLiteral("11.05"),
                  QString(24, u'-'), QString(13, u'-'), QString(13, u'-'),
                  QStringLiteral("TOTAL"), QStringLiteral("31"), QStringLiteral("11.05")};
    c.separatorRow = 1;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ReportCsv::write(c, out);
    EXPECT_EQ(out.data(), QByteArray("Category,Quantity,Amount\r\nParts,31,11.05\r\nTOTAL,31,11.05\r\n"));
}

TEST(ReportCsvTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsLeft)
{
    ReportContent c;
    c.ColHead = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    c.RepCells = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/r.csv"));
    QString error;
    EXPECT_FALSE(ReportCsv::write(c, path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Can't write "))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
