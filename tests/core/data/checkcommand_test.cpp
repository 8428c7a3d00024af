/*
 * Runs the data tool's check on a demo file, spoils one figure by SQL and expects exit code 1 with
 * the reason on standard error. Each test starts from a newly created file in a folder of its own.
 */
#include "support/datatoolrun.h"
#include "core/data/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// What `tallyman-data check` finds in a file whose figures disagree.
namespace {

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path(), QStringLiteral("--demo")}, nullptr, &err), 0)
            << err.toStdString();
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tlydata.mdb")); }
    int check(QString *err) const
    {
        QString out;
        return DataToolRun::run({QStringLiteral("check"), path()}, &out, err);
    }
    // Opens the file for this one statement and closes it on return, so the tool that runs next
    // finds it free.
    void exec(const QString &sql) const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->execute(sql)) << sql.toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(CheckCommandTest, FindsAQuoteWhoseStoredTotalDisagreesWithItsLines)
{
    QString err;
    // The demo file must pass first, or the failure below could come from something else.
    ASSERT_EQ(check(&err), 0) << err.toStdString();
    // Raises both figures alike, so they still fit each other and disagree just with the lines.
    exec(QStringLiteral("UPDATE quotes SET SubTotal = SubTotal + 100, total = total + 100 WHERE QuoteNum = "
                        "(SELECT MIN(QuoteNum) FROM quotes WHERE SubTotal > 0)"));
    EXPECT_EQ(check(&err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("stored Sub Total"))) << err.toStdString();
}

TEST_F(CheckCommandTest, FindsAQuoteWhoseCustomerIsNotOnFile)
{
    exec(QStringLiteral("UPDATE quotes SET customerID = 99999 WHERE QuoteNum = (SELECT MIN(QuoteNum) FROM quotes)"));
    QString err;
    EXPECT_EQ(check(&err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("its customer \"99999\" is not on file"))) << err.toStdString();
    // Counts lines with or without a final line end: one bad quote gives one message.
    EXPECT_EQ(err.count(u'\n') + (err.endsWith(u'\n') ? 0 : 1), 1) << err.toStdString();
}

} // namespace
