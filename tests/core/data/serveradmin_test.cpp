/*
 * Runs the data tool's repair and compact commands on a demo business kept on a server, and skips
 * itself when the test data is a plain file. The tests call the tool, then look at its output, at
 * the number of backup files and at values read back from the database. Each look opens a
 * connection of its own and closes it, since compaction is refused while another one is open.
 */
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QDir>
#include <gtest/gtest.h>

// Administration of a business on a server through the data tool: a backup copy
// into a data file first, then the server's own maintenance and the check of the figures.
namespace {

class ServerAdministration : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_file.onServer())
            GTEST_SKIP() << "a server's own administration; a data file's has tests of its own";
    }
    // The folder's path must end in a separator, as the name is simply appended. A folder that
    // does not exist yet counts as 0.
    int backups() const
    {
        return int(QDir(m_file.folder() + QStringLiteral("Backups")).entryList({QStringLiteral("*.mdb")}, QDir::Files).size());
    }
    QVariant value(const QString &sql) const
    {
        QVariant v;
        std::unique_ptr<Database> db = m_file.open();
        EXPECT_TRUE(db && !db->scalar(sql, {}, &v)) << sql.toStdString();
        return v;
    }

    // The demonstration business: figures that add up, so the check finds what was planted alone.
    TestDataFile m_file{QStringLiteral("tlydata.mdb"), TestDataFile::Made::Demo};
};

TEST_F(ServerAdministration, RepairRebuildsTheIndexesAfterABackupAndTellsWhatTheCheckFinds)
{
    QString out, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), m_file.path()}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("The database is sound; its indexes were rebuilt."))) << out.toStdString();
    EXPECT_EQ(backups(), 1);
    // The backup is a data file holding the business.
    const QString backup = QDir(m_file.folder() + QStringLiteral("Backups")).entryInfoList({QStringLiteral("*.mdb")}).value(0).filePath();
    ASSERT_EQ(DataToolRun::run({QStringLiteral("check"), backup}, &out, &err), 0) << err.toStdString();

    const qint64 first = value(QStringLiteral("SELECT MIN(QuoteNum) FROM quotes")).toLongLong();
    // Puts one quote's total out by 10,000. The repair still exits with 0: it reports the finding
    // and does not treat it as a failure.
    m_file.exec(QStringLiteral("UPDATE quotes SET total = total + 10000 WHERE QuoteNum = ?"), {first});
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), m_file.path()}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("The check found: quote %1:").arg(first))) << out.toStdString();
    EXPECT_EQ(backups(), 2);
}

TEST_F(ServerAdministration, CompactionBacksUpVacuumsAndRecordsTheDateAndIsRefusedWhileAnotherCopyIsOpen)
{
    QString out, err;
    {
        std::unique_ptr<Database> other = m_file.open();
        ASSERT_TRUE(other);
        EXPECT_NE(DataToolRun::run({QStringLiteral("compact"), m_file.path()}, &out, &err), 0);
        EXPECT_TRUE(err.contains(QStringLiteral("file already in use"))) << err.toStdString();
        // The refusal comes before the backup is made.
        EXPECT_EQ(backups(), 0);
    }
    // Empty beforehand, so the date found afterwards can only come from this compaction.
    EXPECT_TRUE(value(QStringLiteral("SELECT LastCompress FROM Admin")).isNull());
    const qint64 quotes = value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toLongLong();
    ASSERT_EQ(DataToolRun::run({QStringLiteral("compact"), m_file.path()}, &out, &err), 0) << err.toStdString();
    EXPECT_FALSE(value(QStringLiteral("SELECT LastCompress FROM Admin")).isNull());
    EXPECT_EQ(backups(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toLongLong(), quotes);
}

} // namespace
