#include "core/data/database.h"
#include "core/data/datasourcecopy.h"
#include "core/data/server/serverprofile.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/pdftext.h"
#include "support/samplequote.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A whole data source copied into a new one: rows, order, money and the logo as
// they were, a taken target refused, and nothing left by a copy that fails.
namespace {

const QByteArray kLogo = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                                           "<rect width=\"40\" height=\"20\" fill=\"#1a6\"/></svg>");

/// Every row of every table, in the order the program reads them, as the file holds them.
QList<QVariantList> everyRow(const QString &path)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
    EXPECT_TRUE(db) << e.description.toStdString();
    QList<QVariantList> rows;
    if (!db)
        return rows;
    const QStringList keys = {QString(), QStringLiteral("rowid"), QStringLiteral("rowid"), QStringLiteral("CustomerID"),
                              QStringLiteral("rowid"), QStringLiteral("QuoteNum"), QStringLiteral("QuoteNum, LineNum")};
    const QStringList tables = DataSourceCopy::tables();
    for (int t = 0; t < tables.size(); ++t) {
        const QString order = keys.at(t).isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys.at(t);
        e = db->readRows(QStringLiteral("SELECT * FROM ") + tables.at(t) + order, {}, [&](const StoredRow &row) {
            QVariantList values{tables.at(t)};
            // By name, as both engines spell it, without the server's own row numbers.
            for (int i = 0; i < row.columnCount(); ++i) {
                if (row.columnName(i).compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
                    values << row.columnName(i).toLower() << row.value(i);
            }
            rows << values;
            return DbError();
        });
        EXPECT_FALSE(e) << e.description.toStdString();
    }
    return rows;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

/// The printed quotation of `number` in `file`, as `tallyman-data pdf` writes it.
QString printed(const QString &file, int number, const QString &pdf)
{
    QString err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("pdf"), file, QString::number(number), pdf}, nullptr, &err), 0)
        << err.toStdString();
    return PdfText::of(pdf);
}

/// A small business: the sample company with a logo and its counters moved on, a
/// customer whose stored texts are longer than their boxes, lists out of
/// alphabetical order, a quote, an invoiced and a paid one with their frozen lines.
class DataSourceCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleQuote::addAll(m_source);
        SampleQuote::Quote invoiced = SampleQuote::standard();
        invoiced.number = 1043;
        invoiced.invoiced = true;
        SampleQuote::addQuote(m_source, invoiced);
        SampleQuote::Quote paid = SampleQuote::standard();
        paid.number = 1044;
        paid.lines = {QStringLiteral("C200|2.50|12"), QStringLiteral("W100|80.00|1"), QStringLiteral("S1|50.00|2")};
        paid.shipping = 0;
        paid.subTotal = 2100000;  // 30.00 + 80.00 + 100.00
        paid.tax = 126000;
        paid.total = 2226000;
        paid.invoiced = true;
        SampleQuote::addQuote(m_source, paid);
        m_source.exec(QStringLiteral("UPDATE quotes SET Paid = 1 WHERE QuoteNum = 1044"));
        m_source.exec(QStringLiteral("UPDATE Admin SET Logo = ?, QuoteNumber = 1045, CustomerNumber = 12"), {kLogo});
        // Texts stored beyond their boxes move whole, onto a server and back.
        m_source.exec(QStringLiteral("UPDATE customers SET First_Name = ?, Company = ?, Notes = ? WHERE CustomerID = 7"),
                      {QString(30, u'W'), QStringLiteral("WIDE ").repeated(12), QString(400, u'M')});
        for (const char *name : {"Zeta", "Alpha", "Mid"}) {
            m_source.exec(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {QString::fromLatin1(name)});
            m_source.exec(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {QString::fromLatin1(name)});
        }
    }
    QString target() const { return m_out.filePath(QStringLiteral("copied.mdb")); }

    TestDataFile m_source;
    QTemporaryDir m_out;
};

TEST_F(DataSourceCopyTest, TheCopyHoldsEveryRowInOrderWithTheLogoAndCountersAndPrintsTheSameQuotes)
{
    const QList<QVariantList> before = everyRow(m_source.path());
    QString out, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("copy"), m_source.path(), target()}, &out, &err), 0) << err.toStdString();

    EXPECT_EQ(everyRow(target()), before);
    // What the tool says it copied and checked, against the fixture's own figures.
    for (const QString &line : {QStringLiteral("quotes +3 rows"), QStringLiteral("QuoteLines +7 rows"),
                                QStringLiteral("categories +5 rows"), QStringLiteral("Admin.QuoteNumber +1,045"),
                                QStringLiteral("quotes.total +985.80\n")})
        EXPECT_TRUE(out.contains(QRegularExpression(line))) << line.toStdString() << " in\n" << out.toStdString();
    EXPECT_EQ(entriesOf(m_out.path()), QStringList{QStringLiteral("copied.mdb")});
    for (int number : {1042, 1043, 1044}) {
        SCOPED_TRACE(number);
        const QString original = printed(m_source.path(), number, m_out.filePath(QStringLiteral("a.pdf")));
        EXPECT_FALSE(original.isEmpty());
        EXPECT_EQ(printed(target(), number, m_out.filePath(QStringLiteral("b.pdf"))), original);
    }
}

TEST_F(DataSourceCopyTest, ReportsEveryTableAndTheTotalsItChecked)
{
    DbError e;
    std::unique_ptr<Database> source = Database::open(m_source.path(), Database::Mode::Shared, &e);
    ASSERT_TRUE(source) << e.description.toStdString();
    const DataSourceCopy::Outcome copied = DataSourceCopy::run(*source, target());
    ASSERT_FALSE(copied) << copied.error.description.toStdString();
    QStringList tables;
    for (const DataSourceCopy::Table &t : copied.tables)
        tables << QStringLiteral("%1 %2").arg(t.table).arg(t.rows);
    EXPECT_EQ(tables.join(u',').toStdString(), "Admin 1,AccountNames 5,categories 5,customers 1,items 3,quotes 3,QuoteLines 7");
    // Shipping 10.00 on two of the three quotes; the lines as the fixture made them.
    QHash<QString, qint64> figures;
    for (const DataSourceCopy::Figure &f : copied.figures)
        figures.insert(f.name, f.value);
    EXPECT_EQ(figures.value(QStringLiteral("quotes.Shipping")), 200000);
    EXPECT_EQ(figures.value(QStringLiteral("Admin.CustomerNumber")), 12);
    QVariant lines;
    ASSERT_FALSE(source->scalar(QStringLiteral("SELECT SUM(Amount) FROM QuoteLines"), {}, &lines));
    EXPECT_EQ(figures.value(QStringLiteral("QuoteLines.Amount")), lines.toLongLong());
    EXPECT_GT(lines.toLongLong(), 0);
}

TEST_F(DataSourceCopyTest, ATargetThatHoldsABusinessIsRefusedAndLeftAsItWas)
{
    TestDataFile taken;
    SampleQuote::addCustomer(taken);
    const bool server = ServerProfile::isProfile(taken.path());
    const QList<QVariantList> rows = everyRow(taken.path());
    const QByteArray hash = FileDamage::hash(taken.path());
    const QStringList beside = entriesOf(taken.folder());
    DbError e;
    std::unique_ptr<Database> source = Database::open(m_source.path(), Database::Mode::Shared, &e);
    ASSERT_TRUE(source) << e.description.toStdString();
    EXPECT_EQ(DataSourceCopy::run(*source, taken.path()).result,
              server ? DataSourceCopy::Result::TargetNotEmpty : DataSourceCopy::Result::TargetExists);

    QString err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("copy"), m_source.path(), taken.path()}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains(server ? QStringLiteral("is not empty") : QStringLiteral("already exists"))) << err.toStdString();
    EXPECT_EQ(everyRow(taken.path()), rows);
    EXPECT_EQ(FileDamage::hash(taken.path()), hash);
    EXPECT_EQ(entriesOf(taken.folder()), beside);
}

TEST(DataSourceCopy, ACopyThatRunsOutOfDiskHalfWayLeavesNoTarget)
{
    TestDataFile source;
    QString err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), source.path(), QStringLiteral("--customers"), QStringLiteral("300"),
                                QStringLiteral("--items"), QStringLiteral("100"), QStringLiteral("--quotes"),
                                QStringLiteral("1500")},
                               nullptr, &err),
              0)
        << err.toStdString();
    // A new file may grow to 1 MiB: the schema (about 110 KiB) fits, the rows (over 2 MiB) do not.
    constexpr qint64 limit = 1 << 20;
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copied.mdb"));
    // The signal for a write past the limit is ignored, so the write fails as on a full disk.
    const QStringList through = {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                 QStringLiteral("trap '' XFSZ; exec prlimit --fsize=%1 \"$0\" \"$@\"").arg(limit),
                                 QStringLiteral(TALLYMAN_DATA_TOOL)};
    DataToolRun run({QStringLiteral("copy"), source.path(), target}, QProcessEnvironment::systemEnvironment(), through);
    EXPECT_EQ(run.finish(), 1);
    EXPECT_TRUE(run.err().contains(QStringLiteral("nothing was copied"))) << run.err().toStdString();
    EXPECT_EQ(entriesOf(out.path()), QStringList()) << run.err().toStdString();
}

TEST(DataSourceCopy, CopiesWhileAnotherCopySavesAreEachOfOneMoment)
{
    TestDataFile source;
    QString err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), source.path(), QStringLiteral("--customers"), QStringLiteral("40"),
                                QStringLiteral("--items"), QStringLiteral("30"), QStringLiteral("--quotes"),
                                QStringLiteral("300")},
                               nullptr, &err),
              0)
        << err.toStdString();
    DbError e;
    std::unique_ptr<Database> db = Database::open(source.path(), Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    QTemporaryDir out;
    // Another copy saves quotes and adds customers all along; every copy must agree
    // with itself: each quote with its lines, the counters ahead of every number.
    DataToolRun saving({QStringLiteral("stress"), source.path(), QStringLiteral("--seconds"), QStringLiteral("2")});
    // Copies begin once the other's saves have.
    for (QVariant quotes; quotes.toLongLong() <= 300 && !saving.waitForFinished(10);)
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM quotes"), {}, &quotes));
    int copies = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const QString target = out.filePath(QStringLiteral("copy%1.mdb").arg(round));
        const DataSourceCopy::Outcome copied = DataSourceCopy::run(*db, target);
        // A copy may have to wait past the other's save: busy, and nothing left.
        if (copied.result == DataSourceCopy::Result::Failed && copied.error.isBusy()) {
            EXPECT_FALSE(QFileInfo::exists(target));
            continue;
        }
        ASSERT_FALSE(copied) << copied.error.description.toStdString();
        ++copies;
        QString check;
        EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), target}, &check, &err), 0) << err.toStdString();
    }
    EXPECT_EQ(saving.finish(), 0) << saving.err().toStdString();
    EXPECT_GT(copies, 0);
}

} // namespace
