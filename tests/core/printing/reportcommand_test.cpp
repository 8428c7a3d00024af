/*
 * Runs the data tool's "report" command on a small data file and checks its exit code, its error
 * text and the files it writes. SetUp stores two items; run() puts "report" in front of the
 * arguments; out() names a file in the test's own folder, and contents() reads it back. The tests
 * cover CSV and PDF output, arguments that must be refused and a report with no data. Where the
 * command refuses or finds nothing, no output file may exist afterwards.
 */
#include "support/datatoolrun.h"
#include "support/pdftext.h"
#include "support/reportfixture.h"
#include "support/testdatafile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The comma in the category forces quotes in CSV output. Five sold at 2 each give the
        // 10.00 expected in the PDF, and 3 on hand against a level of 10 makes the item low on
        // stock.
        m_add.item(QStringLiteral("W200"), QStringLiteral("Parts, small"), Currency::fromUnits(2), 3, 10, 4, 5);
        m_add.item(QStringLiteral("W100"), QStringLiteral("Tools"), Currency::fromUnits(1), 0, 1, 0, 0);
    }
    // Joins the two without a separator, so folder() has to end in one.
    QString out(const QString &name) const { return m_file.folder() + name; }
    int run(const QStringList &args, QString *err = nullptr)
    {
        return DataToolRun::run(QStringList{QStringLiteral("report")} + args, nullptr, err);
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A file that can't be opened reads as empty, so a missing report fails the comparison
        // with the expected text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestDataFile m_file;
    ReportFixture m_add{m_file};
};

// Covers a value given as the next argument and one joined with "=". The first call uses no extra
// options and so shows the defaults: a byte-order mark at the start and CRLF after each record.
// The second lists items with at least one sold, which leaves out W100.
TEST_F(ReportCommandTest, WritesAReportAsCsvWithEitherFormOfTheOptions)
{
    QString err;
    ASSERT_EQ(run({m_file.path(), QStringLiteral("6"), QStringLiteral("--csv"), out(QStringLiteral("low.csv"))}, &err), 0)
        << err.toStdString();
    EXPECT_EQ(contents(out(QStringLiteral("low.csv"))),
              QByteArray("\xEF\xBB\xBF" "Item #,On hand,Needed,On order\r\nW100,0,1,0\r\nW200,3,7,4\r\n"));

    // --no-bom for programs that do not want the byte-order mark.
    ASSERT_EQ(run({m_file.path(), QStringLiteral("2"), QStringLiteral("--option=1"),
                   QStringLiteral("--csv=") + out(QStringLiteral("sold.csv")), QStringLiteral("--no-bom")}, &err), 0)
        << err.toStdString();
    EXPECT_EQ(contents(out(QStringLiteral("sold.csv"))),
              QByteArray("Item number,Category,Quantity sold\r\nW200,\"Parts, small\",5\r\n"));
}

// The PDF carries what the printed page does, including the row of dashes that CSV output leaves
// out. The category column is 27 wide, hence 24 dashes.
TEST_F(ReportCommandTest, WritesAReportAsPdfAsItPrints)
{
    QString err;
    ASSERT_EQ(run({m_file.path(), QStringLiteral("3"), QStringLiteral("--pdf"), out(QStringLiteral("c.pdf"))}, &err), 0)
        << err.toStdString();
    const QString text = PdfText::of(out(QStringLiteral("c.pdf")));
    // The title names the data file, or a server profile by its name.
    const QString title = QStringLiteral("Item Category sales[%1]")
                              .arg(m_file.onServer() ? QStringLiteral("tlydata") : QStringLiteral("tlydata.mdb"));
    EXPECT_TRUE(text.contains(title)) << text.toStdString();
    for (const char *expected : {"Category", "Quantity", "Amount", "Parts, small", "10.00", "TOTAL", "------------------------"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // A report that fits on one page has no page number.
    EXPECT_FALSE(text.contains(QStringLiteral("(1)")));
}

// Each case holds what follows the data file on the command line, and the message it must cause.
// Kinds outside 1 to 8, options that the kind does not have, and anything but exactly one output
// are all refused. The "-1" after "--option" must be taken as its value and not as another option.
TEST_F(ReportCommandTest, RefusesWhatTheMenusDoNotOfferWithOneLineAndWritesNothing)
{
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{QStringLiteral("9"), QStringLiteral("--csv"), QStringLiteral("r.csv")}, "9 is not a report kind (1-8)"},
        {{QStringLiteral("two"), QStringLiteral("--csv"), QStringLiteral("r.csv")}, "two is not a report kind (1-8)"},
        {{QStringLiteral("5"), QStringLiteral("--option"), QStringLiteral("45"), QStringLiteral("--csv"),
          QStringLiteral("r.csv")},
         "45 is not an option of kind 5 (30, 60 or 90)"},
        {{QStringLiteral("2"), QStringLiteral("--option"), QStringLiteral("-1"), QStringLiteral("--csv"),
          QStringLiteral("r.csv")},
         "-1 is not an option of kind 2"},
        {{QStringLiteral("1"), QStringLiteral("--option=1"), QStringLiteral("--csv"), QStringLiteral("r.csv")},
         "1 is not an option of kind 1 (0)"},
        {{QStringLiteral("1")}, "exactly one of --pdf OUT.pdf and --csv OUT.csv"},
        {{QStringLiteral("1"), QStringLiteral("--csv"), QStringLiteral("r.csv"), QStringLiteral("--pdf"),
          QStringLiteral("r.pdf")},
         "exactly one of --pdf OUT.pdf and --csv OUT.csv"},
        {{QStringLiteral("1"), QStringLiteral("--csv")}, "Missing value after '--csv'."},
        {{QStringLiteral("1"), QStringLiteral("--colour"), QStringLiteral("--csv"), QStringLiteral("r.csv")},
         "Unknown option 'colour'."},
    };
    for (const auto &c : cases) {
        QStringList args{m_file.path()};
        // Bare names such as r.csv are turned into paths in the test's folder. Without this, a
        // file written by mistake would land in the working directory and the checks below would
        // miss it.
        for (const QString &a : c.args)
            args << (a.startsWith(QLatin1String("r.")) ? out(a) : a);
        QString err;
        EXPECT_NE(run(args, &err), 0) << c.message;
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.message))) << c.message << ": " << err.toStdString();
        // The tool's name stands before its message, so finding it once means that one problem
        // gives one message and not a chain of them.
        EXPECT_EQ(err.count(QStringLiteral("tallyman-data: ")), 1) << err.toStdString();
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("r.csv"))));
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("r.pdf"))));
    }
}

TEST_F(ReportCommandTest, AReportWithoutDataSaysSoAndWritesNothing)
{
    // Removes the items that SetUp added. Exit code 1 then tells a calling program that there is
    // no report, and no empty file is left to be taken for one.
    m_file.exec(QStringLiteral("DELETE FROM items"));
    QString err;
    EXPECT_EQ(run({m_file.path(), QStringLiteral("7"), QStringLiteral("--csv"), out(QStringLiteral("r.csv"))}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("No data is available"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("r.csv"))));
}

} // namespace
