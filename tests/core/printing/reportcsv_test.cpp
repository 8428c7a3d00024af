/*
 * Checks how ReportCsv turns report content into CSV text, mostly by reading the output back with
 * a separate parser and comparing cells. The content is built by hand as a flat list of cells,
 * colCount to a row, and written to a file or to a buffer. The tests cover quoting, the byte-order
 * mark, the dropped row of dashes, cells that a spreadsheet would run as formulas, and a path that
 * can't be written.
 */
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
                // Looks one character ahead, as a quote inside a quoted field is either half of a
                // pair or the end of the field. The text "a""b" in quotes gives a"b: the pair adds
                // one quote and the loop skips its second half.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Commas and line breaks are plain content here, which is why this case is tested
                // before those that split fields and records.
                field += ch;
            }
        } else if (ch == u'"' && field.isEmpty() && !afterQuote) {
            quoted = true;
        } else if (ch == u',') {
            record << field;
            field.clear();
            afterQuote = false;
        } else if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The last field of a record has no comma after it, so it is added here before the
            // record is stored.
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
    // The last record needs its CRLF too: an open quote or anything not yet stored means the text
    // broke off early.
    if (quoted || !field.isEmpty() || !record.isEmpty())
        *wellFormed = false;
    return records;
}

// Covers commas, quotes, both kinds of line break, letters outside ASCII, an empty cell, and cells
// made of nothing but quotes or a comma. The "-3" must come back unchanged, as it is a number.
TEST(ReportCsvTest, CellsWithCommasQuotesAndLineBreaksReadBackAsTheyWere)
{
    ReportContent c;
    c.colCount = 3;
    c.colChars = {22, 35, 10};
    c.colHead = {QStringLiteral("Customer"), QStringLiteral("Company"), QStringLiteral("Total Sales")};
    const QList<QStringList> rows = {
        {QStringLiteral("#12  Adams"), QStringLiteral("Smith, Jones & Co"), QStringLiteral("1500.5")},
        {QStringLiteral("#7  "), QStringLiteral("The \"Best\" Tools"), QStringLiteral("-3")},
        {QStringLiteral("#8  O'Neil"), QStringLiteral("Line one\nline two\r\nthree"), QStringLiteral("0")},
        {QStringLiteral("#9  M\u00fcller"), QStringLiteral("\u00c5ngstr\u00f6m \u20ac"), QStringLiteral("12.25")},
        {QString(), QStringLiteral("\"\""), QStringLiteral(",")},
    };
    for (const QStringList &r : rows)
        c.repCells << r;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    QString error;
    ASSERT_TRUE(ReportCsv::write(c, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // The mark is checked as raw bytes and then removed, or it would become part of the first
    // heading.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    bytes.remove(0, 3);
    EXPECT_TRUE(bytes.startsWith("Customer,Company,Total Sales\r\n"));
    bool wellFormed = false;
    const QList<QStringList> back = readCsv(QString::fromUtf8(bytes), &wellFormed);
    EXPECT_TRUE(wellFormed);
    // One record more than the rows, for the headings. A line break in a cell that was not quoted
    // would raise this number.
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back[0], c.colHead);
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(back[r + 1], rows[r]) << r;
}

TEST(ReportCsvTest, TheRowOfDashesIsLeftOutAndTheTotalKept)
{
    ReportContent c;
    c.colCount = 3;
    c.colHead = {QStringLiteral("Category"), QStringLiteral("Quantity"), QStringLiteral("Amount")};
    c.repCells = {QStringLiteral("Parts"), QStringLiteral("31"), QStringLiteral("11.05"),
                  QString(24, u'-'), QString(13, u'-'), QString(13, u'-'),
                  QStringLiteral("TOTAL"), QStringLiteral("31"), QStringLiteral("11.05")};
    // Counts rows, not cells: row 1 is the fourth to sixth cell. The writer goes by this number,
    // and TOTAL then follows straight after Parts.
    c.separatorRow = 1;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ReportCsv::write(c, out, ReportCsv::ByteOrderMark::Omit);
    EXPECT_EQ(out.data(), QByteArray("Category,Quantity,Amount\r\nParts,31,11.05\r\nTOTAL,31,11.05\r\n"));
}

/// A spreadsheet's rule: after leading blanks, tabs and line breaks, a cell that
/// starts with "=", "+", "-" or "@" and is not a number is run as a formula.
bool runsAsFormula(const QString &cell)
{
    QString text = cell;
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t' || text.front() == u'\r' ||
                               text.front() == u'\n'))
        text.remove(0, 1);
    if (text.isEmpty() || !QStringLiteral("=+-@").contains(text.front()))
        return false;
    bool number = false;
    text.toDouble(&number);
    return !number;
}

// The writer puts an apostrophe before a cell that would run, ahead of any leading tab or line
// break. Numbers stay bare so that a spreadsheet can still add them up, and an "=" further inside,
// as in "Smith = Jones", needs nothing. Headings follow the same rule as cells.
TEST(ReportCsvTest, WhatACustomerTypedIsNeverRunByASpreadsheetAndNumbersStayNumbers)
{
    const struct {
        const char *typed;
        const char *read;  ///< the cell a reader gets back
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"=HYPERLINK(\"http://x.example\",\"Click\")", "'=HYPERLINK(\"http://x.example\",\"Click\")"},
        {"+1 555 0101", "'+1 555 0101"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1+2", "'\t=1+2"},
        {"\r=1+2", "'\r=1+2"},
        {"-757", "-757"},
        {"-3.25", "-3.25"},
        {"120409.61", "120409.61"},
        {"Smith = Jones", "Smith = Jones"},
        {"O'Neil", "O'Neil"},
        {"", ""},
    };
    ReportContent c;
    c.colCount = 1;
    c.colHead = {QStringLiteral("=Heading")};
    for (const auto &k : cases)
        c.repCells << QString::fromUtf8(k.typed);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ReportCsv::write(c, out, ReportCsv::ByteOrderMark::Omit);
    bool wellFormed = false;
    const QList<QStringList> back = readCsv(QString::fromUtf8(out.data()), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(back.size(), qsizetype(std::size(cases)) + 1);
    EXPECT_EQ(back[0], QStringList{QStringLiteral("'=Heading")});
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Must hold before the first cell is taken. With a single column, the empty cell is
        // written as a blank line, which still reads back as a record of one empty field.
        ASSERT_EQ(back[qsizetype(i) + 1].size(), 1) << cases[i].typed;
        const QString cell = back[qsizetype(i) + 1][0];
        EXPECT_EQ(cell, QString::fromUtf8(cases[i].read)) << cases[i].typed;
        EXPECT_FALSE(runsAsFormula(cell)) << cases[i].typed;
    }
}

// The folder in the path does not exist and the writer is not to create it. The caller gets false
// and a text that begins with "Can't write ".
TEST(ReportCsvTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsLeft)
{
    ReportContent c;
    c.colHead = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    c.repCells = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/r.csv"));
    QString error;
    EXPECT_FALSE(ReportCsv::write(c, path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Can't write "))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
