/*
 * Checks the three ways a paper size is found: from a locale name, from the environment of the
 * user and from a typed name. The environment test changes variables of the whole test process, so
 * it saves them first and puts them back at the end.
 */
#include "core/printing/paper.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

TEST(Paper, LetterWhereTheLocaleTakesItAsTheNormA4Elsewhere)
{
    // The territory decides, not the language: es_US takes Letter, en_GB takes A4. Names without a
    // territory, unknown ones and the empty text fall back to A4.
    const struct {
        const char *locale;
        Paper::Size paper;
    } cases[] = {
        {"en_US.UTF-8", Paper::Size::Letter}, {"es_US", Paper::Size::Letter},    {"fr_CA.UTF-8", Paper::Size::Letter},
        {"es_MX.UTF-8", Paper::Size::Letter}, {"en_PH", Paper::Size::Letter},    {"en_GB.UTF-8", Paper::Size::A4},
        {"de_DE@euro", Paper::Size::A4},      {"en_AU.UTF-8", Paper::Size::A4},  {"ja_JP.UTF-8", Paper::Size::A4},
        {"he_IL.UTF-8", Paper::Size::A4},     {"C", Paper::Size::A4},            {"C.UTF-8", Paper::Size::A4},
        {"POSIX", Paper::Size::A4},           {"xx_YY", Paper::Size::A4},        {"", Paper::Size::A4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Paper::forLocale(QString::fromLatin1(c.locale)), c.paper) << c.locale;
}

TEST(Paper, TheUsersPaperFollowsLcAllThenLcPaperThenLang)
{
    const char *variables[] = {"LC_ALL", "LC_PAPER", "LANG"};
    QByteArray saved[3];
    // Needed beside the saved value, because qgetenv returns an empty array both for an unset
    // variable and for one set to nothing.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        had[i] = qEnvironmentVariableIsSet(variables[i]);
        saved[i] = qgetenv(variables[i]);
    }
    // Sets all three variables on each call, with null meaning unset, so nothing from the machine
    // or the step before leaks in.
    auto set = [&](const char *all, const char *paper, const char *lang) {
        const char *values[] = {all, paper, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                qputenv(variables[i], values[i]);
            else
                qunsetenv(variables[i]);
        }
    };
    set(nullptr, nullptr, "en_US.UTF-8");
    EXPECT_EQ(Paper::forUser(), Paper::Size::Letter);
    set(nullptr, "de_DE.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(Paper::forUser(), Paper::Size::A4);
    set("en_CA.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8");
    EXPECT_EQ(Paper::forUser(), Paper::Size::Letter);
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this restore.
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            qputenv(variables[i], saved[i]);
        else
            qunsetenv(variables[i]);
    }
}

TEST(Paper, NamesReadInAnyCaseAndNothingElse)
{
    EXPECT_EQ(Paper::parse(QStringLiteral("A4")), Paper::Size::A4);
    EXPECT_EQ(Paper::parse(QStringLiteral("letter")), Paper::Size::Letter);
    EXPECT_EQ(Paper::parse(QStringLiteral("Letter")), Paper::Size::Letter);
    // a4x shows that the whole text must match, not just its start.
    for (const char *other : {"", "a5", "legal", "us", "a4x"})
        EXPECT_FALSE(Paper::parse(QString::fromLatin1(other))) << other;
    EXPECT_EQ(Paper::parse(Paper::name(Paper::Size::Letter)), Paper::Size::Letter);
    EXPECT_EQ(Paper::parse(Paper::name(Paper::Size::A4)), Paper::Size::A4);
}

} // namespace
