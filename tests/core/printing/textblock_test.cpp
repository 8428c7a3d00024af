#include "core/printing/textblock.h"
#include "support/recordingtarget.h"

#include <gtest/gtest.h>

namespace {

// The recording target's metrics: a character is 5 units wide per point of size.
const TextBlock::Face Body{QStringLiteral("times new roman"), 12, false, false};

TEST(TextBlock, SetsSmallerDownToTheFloorThenWraps)
{
    RecordingTarget t;
    // 20 characters: 1200 units at 12, 800 at 8.
    const QStringList text{QStringLiteral("aaaaaaaaaa bbbbbbbbb")};
    const TextBlock fits = TextBlock::fit(t, Body, text, 1200, 8);
    EXPECT_EQ(fits.size(), 12);
    EXPECT_EQ(fits.lines(), text);

    const TextBlock smaller = TextBlock::fit(t, Body, text, 1000, 8);
    EXPECT_EQ(smaller.size(), 10);
    EXPECT_EQ(smaller.lines(), text);
    EXPECT_EQ(smaller.height(), 120);

    const TextBlock wrapped = TextBlock::fit(t, Body, text, 500, 8);
    EXPECT_EQ(wrapped.size(), 8);
    EXPECT_EQ(wrapped.lines(), (QStringList{QStringLiteral("aaaaaaaaaa"), QStringLiteral("bbbbbbbbb")}));
    EXPECT_EQ(wrapped.width(), 400);
    EXPECT_EQ(wrapped.height(), 2 * 96);

    // An empty text keeps its line; a text past its lines ends in "…".
    const TextBlock lines = TextBlock::fit(t, Body, {QString(), QString(100, u'x')}, 400, 8, 2);
    ASSERT_EQ(lines.lines().size(), 3);
    EXPECT_TRUE(lines.lines()[0].isEmpty());
    EXPECT_TRUE(lines.lines()[2].endsWith(QChar(0x2026)));
    for (const QString &line : lines.lines())
        EXPECT_LE(t.textWidth(line), 400);
}

TEST(TextBlock, TwoBlocksShareAWidth)
{
    const struct {
        int width, left, right, leftGets, rightGets;
    } cases[] = {
        {1000, 300, 400, 300, 400},  // both fit
        {1000, 300, 900, 300, 690},  // the narrower keeps its width, the other gives way
        {1000, 900, 200, 790, 200},
        {1000, 800, 700, 495, 495},  // both wider than half: half each
        {10, 300, 300, 0, 0},        // no room at all
    };
    for (const auto &c : cases) {
        const auto [l, r] = TextBlock::share(c.width, 10, c.left, c.right);
        EXPECT_EQ(l, c.leftGets) << c.width << " " << c.left << " " << c.right;
        EXPECT_EQ(r, c.rightGets) << c.width << " " << c.left << " " << c.right;
        EXPECT_LE(l + r + 10, std::max(c.width, 10));
    }
}

TEST(TextBlock, DrawsEachLineAlignedInItsRoom)
{
    RecordingTarget t;
    const TextBlock b = TextBlock::fit(t, Body, {QStringLiteral("ab"), QStringLiteral("abcd")}, 1000, 8);
    b.draw(t, 100, 50, 600, TextBlock::Align::Right);
    b.draw(t, 100, 500, 600, TextBlock::Align::Centre);
    const QList<RecordingTarget::Op> texts = t.ofKind(RecordingTarget::Kind::Text);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0].x, 700 - 120);
    EXPECT_EQ(texts[0].y, 50);
    EXPECT_EQ(texts[1].x, 700 - 240);
    EXPECT_EQ(texts[1].y, 50 + 144);
    EXPECT_EQ(texts[2].x, 100 + (600 - 120) / 2);
    EXPECT_EQ(texts[3].x, 100 + (600 - 240) / 2);
}

} // namespace
