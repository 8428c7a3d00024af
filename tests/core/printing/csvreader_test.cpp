/*
 * Feeds raw CSV bytes to CsvReader::read and checks the records together with the starting lines,
 * separator and encoding it found. A table covers accepted input, and a second one covers quotes
 * that never close, where an error line comes back instead of records. The last test sends cells
 * through ReportCsv::write and back, which ties the reader to the writer: a change to how one
 * guards or quotes cells must be matched in the other.
 */
#include "core/printing/csvreader.h"
#include "core/printing/reportcontent.h"
#include "core/printing/reportcsv.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Gives the nested braces in the table a definite type: each inner list is one record.
QList<QStringList> rows(std::initializer_list<QStringList> list) { return QList<QStringList>(list); }

TEST(CsvReaderTest, ReadsWhatSpreadsheetsAndOtherProgramsWrite)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QList<QStringList> records;
        QList<int> lines;
        // Found from the headings, leaving out quoted text: "a;b;c",d has two quoted semicolons
        // but one bare comma, so the comma wins.
        QChar separator;
        // A lone byte such as \xFC before a plain letter is not valid UTF-8, so that text is read
        // as Latin-1.
        CsvReader::Encoding encoding;
    } cases[] = {
        {"plain, LF", "a,b\n1,2\n", rows({{"a", "b"}, {"1", "2"}}), {1, 2}, u',', CsvReader::Encoding::Utf8},
        {"CRLF, no last line end", "a,b\r\n1,2", rows({{"a", "b"}, {"1", "2"}}), {1, 2}, u',',
         CsvReader::Encoding::Utf8},
        {"lone CR", "a,b\r1,2\r", rows({{"a", "b"}, {"1", "2"}}), {1, 2}, u',', CsvReader::Encoding::Utf8},
        {"byte-order mark", "\xEF\xBB\xBFItem #,Desc.\r\nW1,\xC3\x85ngstr\xC3\xB6m \xE2\x82\xAC\r\n",
         rows({{"Item #", "Desc."}, {"W1", QString::fromUtf8("\u00c5ngstr\u00f6m \u20ac")}}), {1, 2}, u',',
         CsvReader::Encoding::Utf8},
        {"Latin-1", "Name;City\r\nM\xFCller;K\xF6ln\r\n",
         rows({{"Name", "City"}, {QString::fromUtf8("M\u00fcller"), QString::fromUtf8("K\u00f6ln")}}), {1, 2}, u';',
         CsvReader::Encoding::Latin1},
        {"semicolons with commas in the cells", "Item #;Price\nA1;12,50\n", rows({{"Item #", "Price"}, {"A1", "12,50"}}),
         {1, 2}, u';', CsvReader::Encoding::Utf8},
        {"a quoted semicolon heading does not count", "\"a;b;c\",d\n1,2\n", rows({{"a;b;c", "d"}, {"1", "2"}}), {1, 2},
         u',', CsvReader::Encoding::Utf8},
        {"quoted commas and doubled quotes", "a,b\n\"Smith, Jones\",\"The \"\"Best\"\" Tools\"\n",
         rows({{"a", "b"}, {"Smith, Jones", "The \"Best\" Tools"}}), {1, 2}, u',', CsvReader::Encoding::Utf8},
        {"line breaks inside a field count as lines", "a,b\n\"one\r\ntwo\nthree\",x\nlast,y\n",
         rows({{"a", "b"}, {"one\r\ntwo\nthree", "x"}, {"last", "y"}}), {1, 2, 5}, u',', CsvReader::Encoding::Utf8},
        {"empty fields and a blank line left out", "a,b,c\n,,\n\n1,,3\n", rows({{"a", "b", "c"}, {"1", "", "3"}}),
         {1, 4}, u',', CsvReader::Encoding::Utf8},
        {"a quote inside an unquoted field is a letter", "a,b\n5\" pipe,O'Neil\n", rows({{"a", "b"}, {"5\" pipe", "O'Neil"}}),
         {1, 2}, u',', CsvReader::Encoding::Utf8},
        {"the writer's guard is taken off", "a\n'=1+2\n'-2+3\n\"'@SUM(A1)\"\n'+1 555\n",
         rows({{"a"}, {"=1+2"}, {"-2+3"}, {"@SUM(A1)"}, {"+1 555"}}), {1, 2, 3, 4, 5}, u',', CsvReader::Encoding::Utf8},
        {"other leading quotes stay", "a\n'-757\n'Tis\n'\n", rows({{"a"}, {"'-757"}, {"'Tis"}, {"'"}}), {1, 2, 3, 4}, u',',
         CsvReader::Encoding::Utf8},
    };
    for (const auto &k : cases) {
        const CsvReader::Outcome out = CsvReader::read(k.bytes);
        EXPECT_EQ(out.error, CsvReader::Error::None) << k.name;
        EXPECT_EQ(out.records, k.records) << k.name;
        EXPECT_EQ(out.lines, k.lines) << k.name;
        EXPECT_EQ(out.separator, k.separator) << k.name;
        EXPECT_EQ(out.encoding, k.encoding) << k.name;
    }
}

TEST(CsvReaderTest, AnUnterminatedQuoteIsRefusedWithTheLineItOpenedOn)
{
    const struct {
        QByteArray bytes;
        int line;
    } cases[] = {
        {"a,b\n1,\"open\n2,3\n4,5\n", 2},
        {"a,b\r\n1,2\r\n\"x\"\"\r\n", 3},
        {"\"", 1},
    };
    for (const auto &k : cases) {
        const CsvReader::Outcome out = CsvReader::read(k.bytes);
        EXPECT_EQ(out.error, CsvReader::Error::UnterminatedQuote) << k.bytes.constData();
        EXPECT_EQ(out.errorLine, k.line) << k.bytes.constData();
        // Records completed before the open quote are not handed out either.
        EXPECT_TRUE(out.records.isEmpty()) << k.bytes.constData();
    }
}

TEST(CsvReaderTest, TakesBackEveryCellTheWriterWrote)
{
    ReportContent c;
    // The 14 cells below fill seven rows of two.
    c.colCount = 2;
    c.colHead = {QStringLiteral("=Heading"), QStringLiteral("Desc.")};
    // Pairs such as =1+2 and '=1+2, or -757 and '-757, must stay distinct after the trip, so the
    // reader may take off only an apostrophe that the writer put on.
    const QStringList cells = {
        QStringLiteral("=1+2"), QStringLiteral("'=1+2"), QStringLiteral("''=x"), QStringLiteral("\t=1+2"),
        QStringLiteral("\r=1"), QStringLiteral("-757"), QStringLiteral("'-757"), QStringLiteral("O'Neil"),
        QStringLiteral("Smith, Jones; \"Co\""), QStringLiteral("one\ntwo\r\nthree"), QStringLiteral("\u20ac 5"),
        QStringLiteral("@"), QStringLiteral("x"), QStringLiteral("'"),
    };
    c.repCells = cells;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ReportCsv::write(c, out);
    const CsvReader::Outcome back = CsvReader::read(out.data());
    ASSERT_EQ(back.error, CsvReader::Error::None);
    // Flattened to one list, so a lost or extra cell in any row shifts the rest and fails the
    // comparison.
    QStringList read;
    for (const QStringList &r : back.records)
        read << r;
    EXPECT_EQ(read, c.colHead + cells);
}

} // namespace
