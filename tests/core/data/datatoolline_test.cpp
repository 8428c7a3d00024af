/*
 * Runs tallyman-data as its own process and judges it by exit code, standard output and error
 * text. Each test passes an argument list to tool() and compares the returned ToolOutput with the
 * expected wording. Where a command could have written rows, scalar() then opens the data file and
 * counts them, so a refusal is judged by what it left in the file as well as by its message.
 */
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QVariant>
#include <gtest/gtest.h>

// How tallyman-data reads its command line: the tool's own help and version, each
// command's help, both forms of an option's value, and the refusals.
namespace {

// The code starts at -1, which is none of the codes 0, 1 and 2 that the tests expect.
struct ToolOutput {
    int code = -1;
    QString out;
    QString err;
};

// Nothing is checked here: a failed run comes back like any other, so each caller has to test the
// code itself.
ToolOutput tool(const QStringList &args)
{
    ToolOutput r;
    r.code = DataToolRun::run(args, &r.out, &r.err);
    return r;
}

// Opens the file anew for each question and closes it on return, so no connection of the test's
// own stays open while the tool runs.
QVariant scalar(const TestDataFile &file, const QString &sql)
{
    std::unique_ptr<Database> db = file.open();
    QVariant v;
    // A DbError is true when something went wrong, so the second half of the condition reads as
    // "the query failed".
    if (!db || db->scalar(sql, {}, &v))
        return {}; // no value when the file or the read fails
    return v;
}

TEST(DataToolLine, TheToolAndEachCommandShowTheirHelpAndTheToolItsVersion)
{
    const ToolOutput help = tool({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    // Each entry is only the start of a usage line, so options listed after it don't matter here.
    for (const char *command : {"check FILE", "create FILE [--demo]", "demo FILE", "hold FILE", "invoice FILE NUMBER",
                                "paid FILE NUMBER", "pdf FILE NUMBER OUT.pdf", "report FILE KIND", "customer FILE NUMBER",
                                "item FILE NUMBER", "backup FILE [DIR]", "compact FILE", "repair FILE",
                                "stress FILE", "copy SOURCE TARGET"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("tallyman-data ") + QString::fromLatin1(command))) << command;
    EXPECT_TRUE(help.out.contains(QStringLiteral("create --server PROFILE [--demo]"))) << help.out.toStdString();

    const ToolOutput version = tool({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    // Trimming drops the line end; the rest must match exactly.
    EXPECT_EQ(version.out.trimmed(), QStringLiteral("tallyman-data 1.0"));

    const ToolOutput demo = tool({QStringLiteral("demo"), QStringLiteral("--help")});
    EXPECT_EQ(demo.code, 0);
    // The usage has to be the very first thing on standard output, not merely somewhere in it.
    EXPECT_TRUE(demo.out.startsWith(QStringLiteral("usage: tallyman-data demo FILE"))) << demo.out.toStdString();
    for (const char *option : {"--customers <N>", "--items <N>", "--quotes <N>", "--seed <S>", "--log <LOG>"})
        EXPECT_TRUE(demo.out.contains(QString::fromLatin1(option))) << option;
    // The short form -h must do the same as --help.
    const ToolOutput report = tool({QStringLiteral("report"), QStringLiteral("-h")});
    EXPECT_EQ(report.code, 0);
    EXPECT_TRUE(report.out.contains(QStringLiteral("--csv <OUT.csv>"))) << report.out.toStdString();
}

// Both runs fill the same file, and the second adds to what the first left: 3 customers with a
// blank, 2 with an equals sign, 5 in all. A value dropped or misread in either form would change
// the sum. The second run also puts the option before the file name, so the order of the two is
// covered too.
TEST(DataToolLine, AValueFollowsItsOptionWithABlankOrAnEqualsSign)
{
    TestDataFile file;
    const ToolOutput spaced = tool({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("3"),
                             QStringLiteral("--seed=7")});
    ASSERT_EQ(spaced.code, 0) << spaced.err.toStdString();
    const ToolOutput joined = tool({QStringLiteral("demo"), QStringLiteral("--customers=2"), file.path()});
    ASSERT_EQ(joined.code, 0) << joined.err.toStdString();
    EXPECT_EQ(scalar(file, QStringLiteral("SELECT COUNT(*) FROM customers")).toInt(), 5);
}

TEST(DataToolLine, UnknownOptionsMissingValuesAndWrongArgumentsAreRefusedWithTheUsage)
{
    TestDataFile file;
    // The code tells how far the tool got: 1 when the command was known but its arguments were
    // refused, 2 when no known command was given, as with frobnicate, a lone --colour or an empty
    // line.
    const struct {
        QStringList args;
        const char *message;
        int code;
    } cases[] = {
        {{QStringLiteral("demo"), file.path(), QStringLiteral("--customers")}, "Missing value after '--customers'.", 1},
        {{QStringLiteral("demo"), file.path(), QStringLiteral("--clients"), QStringLiteral("3")},
         "Unknown option 'clients'.", 1},
        {{QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("many")},
         "--customers needs a number", 1},
        {{QStringLiteral("invoice"), file.path()}, "invoice needs FILE NUMBER", 1},
        {{QStringLiteral("paid"), file.path(), QStringLiteral("1"), QStringLiteral("2")}, "paid needs FILE NUMBER", 1},
        {{QStringLiteral("check"), file.path(), QStringLiteral("--fast")}, "Unknown option 'fast'.", 1},
        {{QStringLiteral("create"), file.path(), QStringLiteral("--demo=yes")}, "Unexpected value after '--demo'.", 1},
        {{QStringLiteral("customer"), file.path(), QStringLiteral("1"), QStringLiteral("--set"),
          QStringLiteral("Nickname=Bo")},
         "customer --set needs COLUMN=TEXT with COLUMN one of First_Name, Last_Name", 1},
        {{QStringLiteral("item"), file.path(), QStringLiteral("A1"), QStringLiteral("--set"), QStringLiteral("Cost")},
         "item --set needs NAME=VALUE", 1},
        {{QStringLiteral("item"), file.path(), QStringLiteral("A1"), QStringLiteral("--set"), QStringLiteral("Cost=1"),
          QStringLiteral("--delete")},
         "item takes --set or --delete, not both", 1},
        {{QStringLiteral("frobnicate")}, "unknown command frobnicate", 2},
        {{QStringLiteral("--colour")}, "Unknown option 'colour'.", 2},
        {{}, "usage: tallyman-data", 2},
    };
    for (const auto &c : cases) {
        const ToolOutput r = tool(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << c.message << ": " << r.err.toStdString();
        // A refused command line shows the usage; a refused value says what it needs.
        if (!QString::fromLatin1(c.message).contains(QStringLiteral("needs a number"))) {
            // The one case left out is "--customers many": the line is well formed and only its
            // value is wrong.
            EXPECT_TRUE(r.err.contains(QStringLiteral("usage: tallyman-data"))) << r.err.toStdString();
        }
    }
    // All cases share one file, so these counts cover every refusal at once: no demo, customer or
    // item command may have added a row before it was turned down.
    EXPECT_EQ(scalar(file, QStringLiteral("SELECT COUNT(*) FROM customers")).toInt(), 0);
    EXPECT_EQ(scalar(file, QStringLiteral("SELECT COUNT(*) FROM items")).toInt(), 0);
}

TEST(DataToolLine, AQuoteThatIsNotThereIsNamed)
{
    TestDataFile file;
    // Marking a quote paid and taking the mark back with --not must both notice that the quote is
    // missing.
    for (const QStringList &extra : {QStringList(), QStringList{QStringLiteral("--not")}}) {
        const ToolOutput r = tool(QStringList{QStringLiteral("paid"), file.path(), QStringLiteral("77")} + extra);
        EXPECT_EQ(r.code, 1);
        // The whole error text is compared, so no usage may follow: the command line was right,
        // only the number was not found.
        EXPECT_EQ(r.err.trimmed(), QStringLiteral("tallyman-data: Quote 77 not found.")) << r.err.toStdString();
    }
}

} // namespace
