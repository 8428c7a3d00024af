/*
 * Checks how a quote's notes are broken into lines and how a description is cut in two. A table of
 * NotesCase rows feeds one parameterised test, which compares the lines SplitNotes gives with
 * those the row expects. A plain test covers SplitDescription with and without a bar.
 */
#include "core/common/splitdescription.h"
#include "core/printing/splitnotes.h"

#include <gtest/gtest.h>

namespace {

// n characters of a word-free text, so that only the blanks we place break it.
QString letters(int n, QChar c = u'x')
{
    return QString(n, c);
}

struct NotesCase {
    const char *name;
    QString comments;
    NoteLines expected;
};

// GoogleTest finds this overload through the namespace of NotesCase, so the two must stay
// together; without it a failure would print the raw bytes of the struct.
void PrintTo(const NotesCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitNotesTest : public ::testing::TestWithParam<NotesCase> {};

TEST_P(SplitNotesTest, GivesTheExpectedLines)
{
    EXPECT_EQ(SplitNotes(GetParam().comments), GetParam().expected);
}

// In the second break case the blank at position 63 is the first past sixty, so the one at 74
// stays inside line two. The last text is 3 * 61 + 17 = 200 characters long.
INSTANTIATE_TEST_SUITE_P(
    Notes, SplitNotesTest,
    ::testing::Values(
        NotesCase{"Empty", QString(), {}},
        NotesCase{"SixtyCharactersStayOneLine", letters(60), {letters(60)}},
        // 130 characters, the only blank at position 75: characters 1-74 and the rest.
        NotesCase{"BlankAt75Of130", letters(74, u'a') + u' ' + letters(55, u'b'), {letters(74, u'a'), letters(55, u'b')}},
        NotesCase{"BreaksAtFirstBlankAfterSixty",
                  letters(62, u'a') + u' ' + letters(10, u'b') + u' ' + letters(5, u'c'),
                  {letters(62, u'a'), letters(10, u'b') + u' ' + letters(5, u'c')}},
        NotesCase{"RunsOfBlanksAreSkipped", letters(61, u'a') + QStringLiteral("   ") + letters(20, u'b'),
                  {letters(61, u'a'), letters(20, u'b')}},
        NotesCase{"AWordLongerThanALineIsCut", letters(130, u'a'), {letters(120, u'a'), letters(10, u'a')}},
        NotesCase{"TwoHundredCharactersMakeAtMostFourLines",
                  (letters(60, u'a') + u' ') + (letters(60, u'b') + u' ') + (letters(60, u'c') + u' ') + letters(17, u'd'),
                  {letters(60, u'a'), letters(60, u'b'), letters(60, u'c'), letters(17, u'd')}}),
    [](const ::testing::TestParamInfo<NotesCase> &info) { return std::string(info.param.name); });

TEST(SplitDescription, SplitsAtTheFirstBar)
{
    const DescriptionLines two = SplitDescription(QStringLiteral("Widget|blue, large|x"));
    EXPECT_EQ(two.first, QStringLiteral("Widget"));
    // Later bars belong to the second part.
    EXPECT_EQ(two.second, QStringLiteral("blue, large|x"));
    const DescriptionLines one = SplitDescription(QStringLiteral("Network cable"));
    EXPECT_EQ(one.first, QStringLiteral("Network cable"));
    EXPECT_TRUE(one.second.isEmpty());
}

} // namespace
