/*
 * Runs the data tool as a separate process with its pdf command and judges it by exit code, error
 * text and the file it leaves. Each test fills its own data file with the sample quote 1042,
 * sometimes alters it by SQL to bring about a refusal, and then runs the tool on it. Text is read
 * back out of the PDF, and the page size is asked of pdfinfo. Refusals are expected to return 1,
 * and most tests also check that no PDF was left behind.
 */
#include "support/datatoolrun.h"
#include "support/pdftext.h"
#include "support/samplequote.h"
#include "support/testdatafile.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int code = -1;
    QString err;
};

// Runs the pdf command with these arguments and waits up to a minute. A crash gives the code -1,
// so it cannot pass for the 1 of an orderly refusal.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    // TALLYMAN_DATA_TOOL has to be defined by the build as a string literal with the path of the
    // tool.
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), QStringList{QStringLiteral("pdf")} + args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

class PdfCommandTest : public ::testing::Test {
protected:
    // Adds the name with no separator, so it relies on folder() ending in one.
    QString out(const QString &name) const { return m_file.folder() + name; }
    TestDataFile m_file;
};

TEST_F(PdfCommandTest, WritesAQuotationWithTheLetterheadLinesAndTotals)
{
    SampleQuote::addAll(m_file);
    const ToolRun run = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("q.pdf"))});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString text = PdfText::of(out(QStringLiteral("q.pdf")));
    // The amounts belong together: 350.00 + 10.00 + 21.60 = 381.60.
    for (const char *expected : {"Northwind Supply", "Quote: 1042", "Date: 3/14/2026",
                                 "Computers, networks and service since 1988", "RETAIL", "John Smith (C# 7)",
                                 "Acme Tools", "Widget", "blue, large", "100.00", "300.00", "On-site setup", "50.00",
                                 "Sub Total:", "$350.00", "$10.00", "$21.60", "$381.60",
                                 "Delivery to the loading dock", "12 Harbor Road", "Thank you for your business."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Invoice:")));
}

TEST_F(PdfCommandTest, WritesAnInvoiceOnlyForAnInvoicedQuote)
{
    SampleQuote::addAll(m_file);
    // The sample quote is not invoiced yet, so this run must be refused. It uses the same file
    // name as the later run, so the check that no file exists has to come before the quote is
    // marked invoiced.
    const ToolRun refused = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("i.pdf")),
                                 QStringLiteral("--invoice")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("not invoiced"))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("i.pdf"))));

    m_file.exec(QStringLiteral("UPDATE quotes SET Invoiced = 1"));
    const ToolRun run = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("i.pdf")),
                             QStringLiteral("--invoice")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString text = PdfText::of(out(QStringLiteral("i.pdf")));
    for (const char *expected : {"Invoice: 1042", "Bill to:", "Purchase Order: PO-7781", "Ship to:", "Mary Jones",
                                 "Peoria, IL 61602", "Terms: Net 30", "Ship Via: UPS Ground", "$381.60",
                                 "Thank you for your business."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(PdfCommandTest, WritesOnThePaperAskedForElseOnTheLocalesPaper)
{
    SampleQuote::addAll(m_file);
    const struct {
        const char *lang;
        const char *paper;  ///< --paper, none when null
        const char *size;   ///< as pdfinfo reports it
    } cases[] = {
        {"en_US.UTF-8", nullptr, "612 x 792 pts (letter)"}, {"de_DE.UTF-8", nullptr, "595 x 842 pts (A4)"},
        {"fr_CA.UTF-8", nullptr, "612 x 792 pts (letter)"}, {"en_US.UTF-8", "a4", "595 x 842 pts (A4)"},
        {"en_GB.UTF-8", "Letter", "612 x 792 pts (letter)"},
    };
    for (const auto &c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_PAPER both outrank LANG, so a value inherited from the machine would hide
        // the language set for the case.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_PAPER"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        const QString pdf = out(QStringLiteral("paper.pdf"));
        QStringList args{QStringLiteral("pdf"), m_file.path(), QStringLiteral("1042"), pdf};
        if (c.paper)
            args << QStringLiteral("--paper") << QString::fromLatin1(c.paper);
        DataToolRun run(args, env);
        // Each case writes to the same paper.pdf. Stopping on a failed run keeps pdfinfo from
        // reporting the page size of the case before.
        ASSERT_EQ(run.finish(), 0) << run.err().toStdString();
        QProcess info;
        // pdfinfo has to be on the path; without it the output is empty and the size check fails.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(60000);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QString::fromLatin1(c.size)))
            << c.lang << " " << (c.paper ? c.paper : "");
    }
    const ToolRun refused = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("x.pdf")),
                                     QStringLiteral("--paper"), QStringLiteral("legal")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("a4 or letter"))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("x.pdf"))));
}

TEST_F(PdfCommandTest, RefusesAQuoteWithMissingItemsAndWritesNothing)
{
    SampleQuote::addAll(m_file);
    // The quote itself stays and still names W100, so the tool finds a line whose item is gone.
    m_file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'W100'"));
    const ToolRun run = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("q.pdf"))});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Print cancelled, items missing"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("q.pdf"))));
}

TEST_F(PdfCommandTest, AQuoteOrCustomerThatIsNotThereIsToldInTheProgramsWords)
{
    SampleQuote::addAll(m_file);
    const ToolRun noQuote = runTool({m_file.path(), QStringLiteral("5"), out(QStringLiteral("q.pdf"))});
    EXPECT_EQ(noQuote.code, 1);
    // Split into lines so that the message has to be a whole line, prefix included, and not just
    // part of one.
    EXPECT_TRUE(noQuote.err.split(u'\n').contains(QStringLiteral("tallyman-data: ERROR: Quote 5 not found, possibly deleted")))
        << noQuote.err.toStdString();
    // Points the quote at a customer number that is not stored, while the quote can still be
    // found.
    m_file.exec(QStringLiteral("UPDATE quotes SET customerID = 99 WHERE QuoteNum = 1042"));
    const ToolRun noCustomer = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("q.pdf"))});
    EXPECT_EQ(noCustomer.code, 1);
    EXPECT_TRUE(noCustomer.err.split(u'\n').contains(QStringLiteral("tallyman-data: Can't find customer:No current record.")))
        << noCustomer.err.toStdString();
    // A figure no money can be read from: a data file's column may hold a text there, a server's may not.
    if (m_file.onServer())
        return;
    // Customer 7 is put back first; otherwise the run would stop at the missing customer and never
    // reach the unreadable amount.
    m_file.exec(QStringLiteral("UPDATE quotes SET customerID = 7, Shipping = 'abc' WHERE QuoteNum = 1042"));
    const ToolRun unreadable = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("q.pdf"))});
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("ERROR: Error filling quote:"))) << unreadable.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("q.pdf"))));
}

TEST_F(PdfCommandTest, AnUnwritableFileIsReportedWithItsReason)
{
    SampleQuote::addAll(m_file);
    // The folders in this path do not exist, so the quote is fine but the file cannot be created.
    const ToolRun run = runTool({m_file.path(), QStringLiteral("1042"), out(QStringLiteral("no/such/folder/q.pdf"))});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("75 : Can't write"))) << run.err.toStdString();
}

} // namespace
