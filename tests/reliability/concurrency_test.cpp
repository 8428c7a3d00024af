// Eight copies at once on one file, and a ninth holding it open: four add
// customers and quotes (invoicing and paying some), four invoice, pay, unpay and
// take back quotes already there. Every one of them succeeds, no number is given
// twice or skipped, the sales and stock counts move by exactly the invoiced lines, and
// administration is refused while any copy has the file open.
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/otherprocess.h"
#include "support/suitefigures.h"
#include "support/testdatafile.h"

#include <QHash>
#include <QSqlQuery>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The file starts with 80 quotes. Four status workers with five quotes each take 20 of them, and
// the four writers add 250 quotes and 15 customers apiece.
constexpr int FirstQuotes = 80;
constexpr int Writers = 4;
constexpr int QuotesPerWriter = 250;
constexpr int CustomersPerWriter = 15;
constexpr int StatusWorkers = 4;
constexpr int QuotesPerStatusWorker = 5;

QVariant scalar(Database &db, const QString &sql)
{
    // A failed query is reported but does not stop the test; the caller then gets an empty value,
    // which reads as 0.
    QVariant v;
    EXPECT_FALSE(db.scalar(sql, {}, &v)) << sql.toStdString();
    return v;
}

std::vector<qint64> column(Database &db, const QString &sql)
{
    std::vector<qint64> out;
    SelectedRows q;
    EXPECT_FALSE(db.select(q, sql)) << sql.toStdString();
    while (q.next())
        out.push_back(q.value(0).toLongLong());
    return out;
}

/// The invoiced quantity of each item, summed from the stored lines apart from the check's own count.
QHash<QString, qint64> invoicedByItem(Database &db)
{
    // Columns are read by position, so this counts on the 25 line columns coming first in the
    // table. A line such as "A|12.50|2" adds 2 to A; text that does not split into exactly three
    // parts, an empty line included, adds nothing.
    QHash<QString, qint64> invoiced;
    SelectedRows q;
    EXPECT_FALSE(db.select(q, QStringLiteral("SELECT * FROM quotes WHERE Invoiced <> 0")));
    while (q.next()) {
        for (int k = 0; k < 25; ++k) {
            const QStringList parts = q.value(k).toString().split(u'|');
            if (parts.size() == 3)
                invoiced[parts[0]] += parts[2].toLongLong();
        }
    }
    return invoiced;
}

/// Stock on hand of the goods (a service keeps no stock).
QHash<QString, qint64> goodsOnHand(Database &db)
{
    QHash<QString, qint64> onHand;
    SelectedRows q;
    EXPECT_FALSE(db.select(q, QStringLiteral("SELECT ItemNum, NumOnHand FROM items WHERE Category <> 'Service'")));
    while (q.next())
        onHand.insert(q.value(0).toString(), q.value(1).toLongLong());
    return onHand;
}

/// One copy working through its commands one process after another.
struct StatusWorker {
    // The front command is the one running. It is removed only once its process has ended, so a
    // failure message can still name it.
    std::deque<QStringList> commands;
    std::unique_ptr<DataToolRun> current;
    int done = 0;
};

TEST(Concurrency, EightCopiesAtOnceKeepEveryNumberAndCountRightAndAdministrationWaits)
{
    TestDataFile file;
    const QString path = file.path();
    QString err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), path, QStringLiteral("--customers"), QStringLiteral("20"),
                                QStringLiteral("--items"), QStringLiteral("60"), QStringLiteral("--quotes"),
                                QString::number(FirstQuotes), QStringLiteral("--seed"), QStringLiteral("3")},
                               nullptr, &err),
              0)
        << err.toStdString();

    // Each status worker owns some of the first quotes and walks each through every
    // change of status from where it stands, ending invoiced (Q, I) or paid (P).
    QHash<qint64, QChar> finalStatus;
    std::vector<StatusWorker> workers(StatusWorkers);
    QHash<QString, qint64> invoicedBefore, onHandBefore;
    {
        // The block closes this connection before the copies start. Left open, it would itself
        // keep out the exclusive open at the end of the test.
        std::unique_ptr<Database> db = file.open();
        ASSERT_TRUE(db);
        invoicedBefore = invoicedByItem(*db);
        onHandBefore = goodsOnHand(*db);
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("SELECT QuoteNum, Invoiced, Paid FROM quotes ORDER BY QuoteNum")));
        // Quotes are dealt out in turn: worker 0 gets the 1st, 5th, 9th, 13th and 17th row. No two
        // workers share a quote, so its changes of status come one after another in a known order.
        for (int n = 0; q.next() && n < StatusWorkers * QuotesPerStatusWorker; ++n) {
            const QString number = q.value(0).toString();
            const bool invoiced = q.value(1).toInt() != 0;
            const bool paid = q.value(2).toInt() != 0;
            const auto step = [&](const char *command, const char *flag = nullptr) {
                QStringList args{QString::fromLatin1(command), path, number};
                if (flag)
                    args << QString::fromLatin1(flag);
                workers[size_t(n % StatusWorkers)].commands.push_back(args);
            };
            // A quote not yet invoiced gets invoice, paid, paid --not, invoice --undo, invoice and
            // ends as I. An invoiced, unpaid one skips the first step and is paid again at the
            // end, so it ends as P. One already paid starts at paid --not and also ends as P.
            if (!invoiced)
                step("invoice");
            if (!paid)
                step("paid");
            step("paid", "--not");
            step("invoice", "--undo");
            step("invoice");
            if (invoiced)
                step("paid");
            finalStatus.insert(number.toLongLong(), invoiced ? u'P' : u'I');
        }
    }

    // The holder keeps the file open throughout, so an exclusive open is refused even in a moment
    // when no worker or writer has a process running.
    OtherProcess holder(path);
    ASSERT_TRUE(holder.holding());
    std::vector<std::unique_ptr<DataToolRun>> writers;
    for (int i = 0; i < Writers; ++i)
        writers.push_back(std::make_unique<DataToolRun>(QStringList{
            QStringLiteral("demo"), path, QStringLiteral("--customers"), QString::number(CustomersPerWriter),
            QStringLiteral("--quotes"), QString::number(QuotesPerWriter), QStringLiteral("--seed"),
            QString::number(100 + i)}));

    // Each turn collects the processes that have ended, starts the next command of every idle
    // worker, and tries an exclusive open. The loop ends when no worker has a process left and
    // every writer has finished.
    int commands = 0, refusals = 0;
    for (bool busy = true; busy;) {
        busy = false;
        for (StatusWorker &w : workers) {
            // The short wait also paces the loop, which would otherwise spin while the processes
            // work.
            if (w.current && w.current->waitForFinished(5)) {
                EXPECT_EQ(w.current->finish(), 0) << w.commands.front().join(u' ').toStdString() << ": "
                                                  << w.current->err().toStdString();
                w.current.reset();
                w.commands.pop_front();
                ++commands;
            }
            if (!w.current && !w.commands.empty())
                w.current = std::make_unique<DataToolRun>(w.commands.front());
            busy = busy || w.current;
        }
        for (auto &r : writers)
            busy = busy || !r->waitForFinished(0);
        // Administration while the copies work: never.
        DbError e;
        // The error number is checked as well, since an open that failed for another reason would
        // not show that the lock kept it out.
        EXPECT_FALSE(Database::open(path, Database::Mode::Exclusive, &e)) << "an exclusive open got in";
        EXPECT_EQ(e.number, DbError::LockRefused) << e.description.toStdString();
        ++refusals;
    }
    for (auto &r : writers)
        EXPECT_EQ(r->finish(), 0) << r->err().toStdString();

    // The holder alone still keeps administration out, the data tool's check included.
    {
        DbError e;
        EXPECT_FALSE(Database::open(path, Database::Mode::Exclusive, &e));
        EXPECT_EQ(e.number, DbError::LockRefused);
        EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), path}, nullptr, &err), 1);
        ++refusals;
    }
    // The same check that has just ended with 1 must now end with 0: only the holder stood in its
    // way.
    holder.stop();
    QString out;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), path}, &out, &err), 0) << err.toStdString();

    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << "administration once every copy has gone: " << e.description.toStdString();
    // 80 + 4 * 250 gives 1080 quotes, and 20 + 4 * 15 gives 80 customers.
    const int quotes = FirstQuotes + Writers * QuotesPerWriter;
    const int customers = 20 + Writers * CustomersPerWriter;
    // With the numbers sorted and their count known, entry i must be i + 1; a gap or a twin shifts
    // the entries after it. The count is asserted first so that the loop stays inside the vector.
    const std::vector<qint64> numbers = column(*db, QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY QuoteNum"));
    ASSERT_EQ(int(numbers.size()), quotes);
    for (int i = 0; i < quotes; ++i)
        ASSERT_EQ(numbers[size_t(i)], i + 1) << "quote numbers must run 1.." << quotes << " without a gap or a twin";
    const std::vector<qint64> ids = column(*db, QStringLiteral("SELECT CustomerID FROM customers ORDER BY CustomerID"));
    ASSERT_EQ(int(ids.size()), customers);
    for (int i = 0; i < customers; ++i)
        ASSERT_EQ(ids[size_t(i)], i + 1);
    // Admin holds the next number to give out, one past the last used: 1081 for quotes and 81 for
    // customers.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT QuoteNumber FROM Admin")).toInt(), quotes + 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT CustomerNumber FROM Admin")).toInt(), customers + 1);

    // Both final states are invoiced, so Invoiced is 1 for each of these quotes, and Paid is 1
    // only for those marked P.
    for (auto it = finalStatus.cbegin(); it != finalStatus.cend(); ++it) {
        const QVariantList values{it.key()};
        QVariantList row;
        bool found = false;
        ASSERT_FALSE(db->row(QStringLiteral("SELECT Invoiced, Paid FROM quotes WHERE QuoteNum = ?"), values, &row, &found));
        ASSERT_TRUE(found);
        EXPECT_EQ(row[0].toInt(), 1) << "quote " << it.key();
        EXPECT_EQ(row[1].toInt(), it.value() == u'P') << "quote " << it.key();
    }

    // Sales counted once each; the goods' stock moved by what was invoiced meanwhile.
    const QHash<QString, qint64> invoiced = invoicedByItem(*db);
    SelectedRows q;
    ASSERT_FALSE(db->select(q, QStringLiteral("SELECT ItemNum, NumSold FROM items")));
    qint64 sold = 0;
    while (q.next()) {
        EXPECT_EQ(q.value(1).toLongLong(), invoiced.value(q.value(0).toString())) << q.value(0).toString().toStdString();
        sold += q.value(1).toLongLong();
    }
    q.finish();
    const QHash<QString, qint64> onHand = goodsOnHand(*db);
    ASSERT_EQ(onHand.size(), onHandBefore.size());
    for (auto it = onHand.cbegin(); it != onHand.cend(); ++it) {
        // Only the change since the start counts: with 10 units invoiced before and 40 now, stock
        // must be 30 lower. An invoice taken back and made again leaves no net change, so a missed
        // or doubled update shows up here.
        const qint64 moved = invoiced.value(it.key()) - invoicedBefore.value(it.key());
        EXPECT_EQ(it.value(), onHandBefore.value(it.key()) - moved) << "stock of " << it.key().toStdString();
    }
    // If nothing had been sold, the comparisons above could hold with every count at zero.
    EXPECT_GT(sold, 0);

    SuiteFigures::record(QStringLiteral("concurrency"),
                         QStringLiteral("concurrency: 8 copies at once and one holding the file: %1 quotes and %2 "
                                        "customers numbered without a gap, %3 status changes, %4 units sold as "
                                        "invoiced, %5 administration opens refused while copies were open")
                             .arg(quotes)
                             .arg(customers)
                             .arg(commands)
                             .arg(sold)
                             .arg(refusals));
}

} // namespace
