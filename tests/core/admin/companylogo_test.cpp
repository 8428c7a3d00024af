/*
 * Checks how a company logo is told by its bytes, judged against limits, read from a chosen file
 * and loaded from the Admin row. The first two tests work on bytes in memory, with the decoded
 * size handed in as a plain number pair. The third puts the same rules to real files, including
 * paths that cannot be read as a picture at all. The last goes through a data file, where an
 * oversized logo must be reported without spoiling the rest of the record.
 */
#include "core/admin/companylogo.h"
#include "core/data/adminrecord.h"
#include "core/data/database.h"
#include "support/testdatafile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The length is given because the bytes hold NULs: taken as a plain C string, the array would end
// after the eight signature bytes instead of all 16.
const QByteArray kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
// Here the fifth byte is a NUL, so without the length only four of the ten bytes would be kept.
const QByteArray kJpeg("\xff\xd8\xff\xe0\0\x10JFIF", 10);

TEST(CompanyLogo, TellsTheFormatByTheFirstBytesAlone)
{
    const struct {
        const char *name;
        QByteArray bytes;
        CompanyLogo::Format format;
    } cases[] = {
        {"png", kPng, CompanyLogo::Format::Png},
        {"jpeg", kJpeg, CompanyLogo::Format::Jpeg},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='5'/>", CompanyLogo::Format::Svg},
        {"svg after a declaration, a comment and a type",
         "\xef\xbb\xbf<?xml version='1.0'?>\n<!-- made by hand -->\n<!DOCTYPE svg>\n<svg width='1' height='1'/>",
         CompanyLogo::Format::Svg},
        {"empty", QByteArray(), CompanyLogo::Format::None},
        {"text", "Tally Shop, 1 Main St", CompanyLogo::Format::None},
        {"gif", "GIF89a\x01\0\x01\0", CompanyLogo::Format::None},
        {"png signature cut short", QByteArray("\x89PNG\r\n", 6), CompanyLogo::Format::None},
        {"png later in the file", "x" + kPng, CompanyLogo::Format::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanyLogo::formatOf(c.bytes), c.format) << c.name;
}

// The caller decodes the picture and passes its natural size; a default QSize is invalid and
// stands for a failed decode. The pixel limit holds for each side by itself, so MaxPixels by 10
// passes while 10 by MaxPixels + 1 does not. An svg is exempt from it, and a size that decoded
// does not rescue bytes of an unknown format.
TEST(CompanyLogo, JudgesWhatTheTargetDecodedAndTheLimits)
{
    const QByteArray svg("<svg width='10' height='5'/>");
    const struct {
        const char *name;
        QByteArray bytes;
        QSize natural;
        CompanyLogo::Outcome outcome;
    } cases[] = {
        {"a png", kPng, {600, 200}, CompanyLogo::Outcome::Taken},
        {"a png that did not decode", kPng, {}, CompanyLogo::Outcome::NotAPicture},
        {"a png at the pixel limit", kPng, {CompanyLogo::MaxPixels, 10}, CompanyLogo::Outcome::Taken},
        {"a png beyond it", kPng, {CompanyLogo::MaxPixels + 1, 10}, CompanyLogo::Outcome::TooLarge},
        {"a tall jpeg beyond it", kJpeg, {10, CompanyLogo::MaxPixels + 1}, CompanyLogo::Outcome::TooLarge},
        {"an svg of any declared size", svg, {100000, 100000}, CompanyLogo::Outcome::Taken},
        {"bytes of no format that decoded", "GIF89a", {10, 10}, CompanyLogo::Outcome::NotAPicture},
        {"beyond the bytes' limit", kPng + QByteArray(CompanyLogo::MaxBytes, '\0'), {10, 10},
         CompanyLogo::Outcome::TooLarge},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanyLogo::judge(c.bytes, c.natural), c.outcome) << c.name;
}

TEST(CompanyLogo, ReadsAChosenFileUpToTheLimitAndRefusesTheRest)
{
    QTemporaryDir dir;
    // Returns the full path for use in the table. The QFile is closed and flushed as the lambda
    // ends, before the path is read. EXPECT is used because ASSERT cannot return from a function
    // that yields a value.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The 16 bytes of kPng plus MaxBytes - 16 of filler make exactly MaxBytes, so one more byte is
    // the smallest file to be refused.
    const QByteArray atLimit = kPng + QByteArray(CompanyLogo::MaxBytes - kPng.size(), 'x');
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Nothing ever writes to this pipe, so a reader that opened it in the ordinary blocking way
    // would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char *name;
        QString path;
        CompanyLogo::Outcome outcome;
        QByteArray bytes;
    } cases[] = {
        {"a png", write("logo.png", kPng), CompanyLogo::Outcome::Taken, kPng},
        {"at the limit", write("big.png", atLimit), CompanyLogo::Outcome::Taken, atLimit},
        {"a byte beyond", write("bigger.png", atLimit + 'x'), CompanyLogo::Outcome::TooLarge, {}},
        {"a text named as a picture", write("notes.png", "Pay within 30 days"), CompanyLogo::Outcome::NotAPicture, {}},
        {"empty", write("empty.svg", {}), CompanyLogo::Outcome::NotAPicture, {}},
        {"missing", dir.filePath(QStringLiteral("gone.png")), CompanyLogo::Outcome::Unreadable, {}},
        {"a folder", dir.path(), CompanyLogo::Outcome::Unreadable, {}},
        {"a pipe, which would never end", fifo, CompanyLogo::Outcome::Unreadable, {}},
    };
    for (const auto &c : cases) {
        // Starts filled so that the refused cases prove read() empties the buffer and does not
        // merely leave it alone.
        QByteArray bytes("left over");
        QString error;
        EXPECT_EQ(CompanyLogo::read(c.path, &bytes, &error), c.outcome) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // Only Unreadable carries an error text; for TooLarge and NotAPicture the outcome alone
        // tells the reason.
        EXPECT_EQ(error.isEmpty(), c.outcome != CompanyLogo::Outcome::Unreadable) << c.name;
    }
}

TEST(CompanyLogo, AStoredLogoBeyondTheLimitIsNeverLoadedButToldOf)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    QByteArray logo;
    // Starts true so that the check below shows load() writes the flag even when there is no logo.
    bool tooLarge = true;
    ASSERT_FALSE(CompanyLogo::load(*db, &logo, &tooLarge));
    EXPECT_TRUE(logo.isEmpty());
    EXPECT_FALSE(tooLarge);

    ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET Logo = ?"), {kPng}));
    ASSERT_FALSE(CompanyLogo::load(*db, &logo, &tooLarge));
    EXPECT_EQ(logo, kPng);
    EXPECT_FALSE(tooLarge);

    // Written by another program.
    ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET Logo = ?"),
                             {QByteArray(qsizetype(CompanyLogo::MaxBytes + 1), '\0')}));
    // The buffer still holds kPng from the load before, so an empty result means it was cleared.
    // Too large is not an error: load() still succeeds and tells of it through the flag.
    ASSERT_FALSE(CompanyLogo::load(*db, &logo, &tooLarge));
    EXPECT_TRUE(logo.isEmpty());
    EXPECT_TRUE(tooLarge);
    // The whole record must also load with such a logo in it, leaving just the logo empty.
    AdminRecord admin;
    ASSERT_FALSE(admin.load(*db));
    EXPECT_TRUE(admin.logo.isEmpty());
}

} // namespace
