// Copies writing one file as fast as they can take turns: each write gets its
// turn within the wait, so none is told the file is busy, and the turn file goes
// with the last copy.
#include "core/data/database.h"
#include "core/data/transaction.h"
#include "support/testdatafile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QString turnFile(const TestDataFile &file)
{
    return file.folder() + QFileInfo(file.name()).completeBaseName() + QStringLiteral(".wlk");
}

TEST(WriteTurn, EightCopiesWritingAtOnceAreNeverToldTheFileIsBusy)
{
    TestDataFile file;
    constexpr int copyCount = 8;
    constexpr int writes = 150;
    std::atomic<int> busy{0}, failed{0}, ready{0};
    std::vector<int> done(copyCount, 0);
    std::vector<std::thread> copies;
    for (int c = 0; c < copyCount; ++c) {
        copies.emplace_back([&, c] {
            // Each copy its own connection and its own turn, as separate programs have.
            DbError e;
            std::unique_ptr<Database> db = Database::open(file.path(), Database::Mode::Shared, &e);
            if (!db) {
                ++failed;
                return;
            }
            ++ready;
            while (ready < copyCount)
                std::this_thread::yield();
            for (int i = 0; i < writes; ++i) {
                // One attempt, as a quote editor's Save makes.
                const DbError w = Transaction::run(*db, [&]() -> DbError {
                    // About as much as a quote of 25 lines writes.
                    for (int k = 0; k < 25; ++k) {
                        if (DbError e = db->execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"),
                                                    {QStringLiteral("c%1-%2-%3").arg(c).arg(i).arg(k)}))
                            return e;
                    }
                    return db->execute(QStringLiteral("UPDATE Admin SET QuoteNumber = QuoteNumber + 1"));
                });
                if (w.isBusy())
                    ++busy;
                else if (w)
                    ++failed;
                else
                    ++done[size_t(c)];
            }
        });
    }
    for (std::thread &t : copies)
        t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(busy, 0) << "writes told the file was busy";
    for (int c = 0; c < copyCount; ++c)
        EXPECT_EQ(done[size_t(c)], writes) << "copy " << c;
    std::unique_ptr<Database> db = file.open();
    QVariant counter;
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT QuoteNumber FROM Admin"), {}, &counter));
    EXPECT_EQ(counter.toInt(), 1 + copyCount * writes);
}

TEST(WriteTurn, ACopyThatHasJustWrittenQueuesBehindTheOneWaiting)
{
    TestDataFile file;
    std::unique_ptr<Database> first = file.open();
    ASSERT_FALSE(first->begin());
    std::atomic<int> order{0};
    std::atomic<bool> waiting{false};
    int secondDone = 0;
    DbError secondError;
    std::thread second([&] {
        DbError e;
        std::unique_ptr<Database> db = Database::open(file.path(), Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        waiting = true;
        secondError = Transaction::run(*db, [&] { return db->execute(QStringLiteral("UPDATE Admin SET tax = 2")); });
        secondDone = ++order;
    });
    while (!waiting)
        std::this_thread::yield();
    // Time for the second copy to start waiting; the order below holds however long it takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(first->commit());
    // Straight back for another write, as a busy copy comes.
    ASSERT_FALSE(Transaction::run(*first, [&] { return first->execute(QStringLiteral("UPDATE Admin SET tax = 1")); }));
    const int firstAgain = ++order;
    second.join();
    EXPECT_FALSE(secondError) << secondError.description.toStdString();
    EXPECT_LT(secondDone, firstAgain) << "the copy that had just written went first again";
}

TEST(WriteTurn, TheTurnFileIsMadeByTheFirstWriteAndGoesWithTheLastCopy)
{
    TestDataFile file;
    std::unique_ptr<Database> reader = file.open();
    EXPECT_FALSE(QFile::exists(turnFile(file))) << "a copy that only reads makes no turn file";
    std::unique_ptr<Database> writer = file.open();
    ASSERT_FALSE(Transaction::run(*writer, [&] { return writer->execute(QStringLiteral("UPDATE Admin SET tax = 5")); }));
    EXPECT_TRUE(QFile::exists(turnFile(file)));
    writer.reset();
    EXPECT_TRUE(QFile::exists(turnFile(file))) << "another copy still has the file";
    reader.reset();
    EXPECT_FALSE(QFile::exists(turnFile(file)));

    // Alone with the file, a copy takes no turns.
    std::unique_ptr<Database> admin = file.open(Database::Mode::Exclusive);
    ASSERT_FALSE(Transaction::run(*admin, [&] { return admin->execute(QStringLiteral("UPDATE Admin SET tax = 6")); }));
    EXPECT_FALSE(QFile::exists(turnFile(file)));
}

} // namespace
