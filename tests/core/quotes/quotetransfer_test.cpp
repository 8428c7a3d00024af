// The quotes out as CSV from a real data file, by the core and by the data tool.
#include "core/printing/csvreader.h"
#include "core/quotes/quotetransfer.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(QuoteTransferTest, EveryQuoteComesOutByNumberWithPlainFiguresIsoDatesAndMarks)
{
    TestDataFile file;
    std::unique_ptr<Database> db = file.open();
    CustomerFixture::addCustomer(*db, {7, QStringLiteral("Ann"), QStringLiteral("Smith")});
    // Quote 12 goes in before quote 3, so the order in the file has to come from the numbers. The
    // comma and quotation marks in its text test the CSV quoting.
    CustomerFixture::addQuote(*db, {12, 7, QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QStringLiteral("=PO,\"1\""),
                                    true, false, {}});
    CustomerFixture::addQuote(*db, {3, 7, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), QString(), true, true, {}});
    // The columns hold ten-thousandths, set directly to reach figures with four decimals, a very
    // small one and a negative one. 12345678 + 5 + 125000 gives the total of 12470683.
    file.exec(QStringLiteral("UPDATE quotes SET Shipping = 125000, SubTotal = 12345678, tax = 5, total = 12470683, "
                             "Profit = -10000, Taxable = 1 WHERE QuoteNum = 12"));

    const QString out = file.folder() + QStringLiteral("quotes.csv");
    QString tool, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("export"), file.path(), QStringLiteral("quotes"), out}, &tool, &err), 0)
        << err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const CsvReader::Outcome back = CsvReader::read(bytes);
    ASSERT_EQ(back.error, CsvReader::Error::None);
    // One record of headings and two quotes.
    ASSERT_EQ(back.records.size(), 3);
    EXPECT_EQ(back.records.at(0), QuoteTransfer::headings());
    const QStringList first = back.records.at(1), second = back.records.at(2);
    // The time of day is dropped, and one second before midnight still belongs to 31 December.
    EXPECT_EQ(first.mid(0, 3), (QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("2025-12-31")}));
    EXPECT_EQ(first.mid(15), (QStringList{QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Yes")}));
    EXPECT_EQ(second.mid(0, 4), (QStringList{QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("2026-03-29"),
                                             QStringLiteral("=PO,\"1\"")}));
    // Figures show at least two decimals and up to four when needed: 125000 becomes 12.50 and 5
    // becomes 0.0005.
    EXPECT_EQ(second.mid(10, 5), (QStringList{QStringLiteral("12.50"), QStringLiteral("1234.5678"), QStringLiteral("0.0005"),
                                              QStringLiteral("1247.0683"), QStringLiteral("-1.00")}));
    // The first mark follows the Taxable column, set only for quote 12; the other two follow the
    // flags passed to addQuote.
    EXPECT_EQ(second.mid(15), (QStringList{QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("No")}));
}

TEST(QuoteTransferTest, AStoredFigureThatIsNoMoneyWritesNoFile)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    TestDataFile file;
    std::unique_ptr<Database> db = file.open();
    CustomerFixture::addQuote(*db, {5, 1, QDateTime(QDate(2026, 1, 2), QTime(9, 0)), QString(), false, false, {}});
    // A text in a money column cannot be turned into a figure, so the whole export fails.
    file.exec(QStringLiteral("UPDATE quotes SET total = 'lots' WHERE QuoteNum = 5"));
    const QString out = file.folder() + QStringLiteral("quotes.csv");
    QString error;
    // Here false means failure. The error names the quote, and no partly written file is left at
    // the target path.
    EXPECT_FALSE(QuoteTransfer::exportTo(*db, out, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("quote 5: "))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
