/*
 * Checks wrapping and eliding against a recording target whose characters have a fixed width, so
 * expected results can be counted by hand. Wrapping runs from a table of WrapCase rows; eliding
 * has its own test. Both set the font on the target first, because the widths follow from its
 * size.
 */
#include "core/printing/textfit.h"
#include "support/recordingtarget.h"

#include <gtest/gtest.h>

namespace {

// The recording target's metrics at size 10: every character is 50 units wide.
struct WrapCase {
    const char *name;
    const char *text;
    int columns;  ///< width in characters
    std::vector<const char *> lines;
};

void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextFitWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextFitWrap, BreaksAtBlanksAndInsideRunsWiderThanTheWidth)
{
    RecordingTarget t;
    t.setFont(QStringLiteral("times new roman"), 10, false, false);
    const WrapCase &c = GetParam();
    // The width goes in as units: 10 columns are 500.
    const QStringList lines = TextFit::wrap(t, QString::fromUtf8(c.text), c.columns * 50);
    QStringList expected;
    for (const char *line : c.lines)
        expected << QString::fromUtf8(line);
    // Joined with a slash, which no case contains, a failure shows the breaks in one readable
    // string.
    EXPECT_EQ(lines.join(u'/').toStdString(), expected.join(u'/').toStdString());
    for (const QString &line : lines)
        EXPECT_LE(t.textWidth(line), c.columns * 50) << line.toStdString();
}

// In the emoji case 3 columns are 150 units; one emoji takes 100 and two would take 200, so each
// gets its own line.
const WrapCase wrapCases[] = {
    {"ThatFits", "short words here", 20, {"short words here"}},
    {"ExactlyTheWidth", "0123456789", 10, {"0123456789"}},
    {"AtTheLastBlankThatFits", "alpha beta gamma delta", 11, {"alpha beta", "gamma delta"}},
    {"SeveralBlanks", "one   two", 3, {"one", "two"}},
    {"AnUnbrokenRun", "abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
    {"AWordThenALongRun", "ab abcdefghijklmnop", 10, {"ab", "abcdefghij", "klmnop"}},
    {"Blank", "   ", 10, {}},
    // A character outside the first plane is two UTF-16 units, never split.
    {"EmojiKeptWhole", "\U0001F600\U0001F600\U0001F600", 3, {"\U0001F600", "\U0001F600", "\U0001F600"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextFitWrap, ::testing::ValuesIn(wrapCases),
                         [](const ::testing::TestParamInfo<WrapCase> &info) { return std::string(info.param.name); });

TEST(TextFit, ElidesOnlyWhatIsWiderThanTheWidth)
{
    RecordingTarget t;
    t.setFont(QStringLiteral("times new roman"), 10, false, false);
    EXPECT_EQ(TextFit::elide(t, QStringLiteral("abcdefghij"), 500), QStringLiteral("abcdefghij"));
    const QString cut = TextFit::elide(t, QStringLiteral("abcdefghijkl"), 500);
    EXPECT_EQ(cut, QStringLiteral("abcdefghi") + QChar(0x2026));
    EXPECT_LE(t.textWidth(cut), 500);
    // Eight letters and the emoji fill 500 units, leaving no room for the ellipsis. The emoji goes
    // as a whole, since dropping one of its two units would leave half a character.
    const QString emoji = TextFit::elide(t, QStringLiteral("abcdefgh\U0001F600xyz"), 500);
    EXPECT_EQ(emoji, QStringLiteral("abcdefgh") + QChar(0x2026));
}

} // namespace
