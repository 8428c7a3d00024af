/*
 * Checks the text lines built for a list of customers and the list behind them. formatEntry lays a
 * name with its number and a company out in two columns, in either order, and lines() gives each
 * entry's text together with its index in the list. Removing an entry therefore has to shift the
 * later indexes, which dataAfterRemoval works out for lines already shown.
 */
#include "core/customers/customerlist.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char *name;
    const char *company;
    bool byName;
    const char *line;
};

// The columns are padded but not cut: a text longer than its column pushes the next one along,
// with one space left between them.
const LayoutCase layoutCases[] = {
    {"ByCompany", "Acme", false, "Acme                           Smith,John[C#42]"},
    {"ByCompanyEmptyCompany", "", false, "No company...                  Smith,John[C#42]"},
    {"ByCompanyLongCompanyNotCut", "The Very Long Company Name Ltd.", false,
     "The Very Long Company Name Ltd. Smith,John[C#42]"},
    {"ByName", "Acme", true, "Smith,John[C#42]                        Acme"},
    {"ByNameEmptyCompany", "", true, "Smith,John[C#42]                        "},
    {"ByNameLongCompany", "The Very Long Company Name Ltd.", true,
     "Smith,John[C#42]                        The Very Long Company Name Ltd."},
};

class CustomerListLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CustomerListLayouts, PadTheColumnsWithoutCutting)
{
    const LayoutCase &c = GetParam();
    EXPECT_EQ(CustomerList::formatEntry("Smith,John", QString::fromUtf8(c.company), "42", c.byName),
              QString::fromUtf8(c.line));
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomerListLayouts, ::testing::ValuesIn(layoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CustomerListLayout, ALongNamePartIsNotCutEither)
{
    // With its number this name comes to 42 characters, more than its column holds.
    const QString name = QStringLiteral("Montgomery-Wellington,Bartholomew");
    EXPECT_EQ(CustomerList::formatEntry(name, "Co", "12345", true), name + "[C#12345] Co");
}

TEST(CustomerListModel, RemovingAnEntryMovesTheLaterOnesDownAndRenumbersTheLines)
{
    CustomerList list;
    EXPECT_EQ(list.lastIndex(), -1);
    // An empty list has lastIndex -1, so the first entry gets number 1 and the last one 4.
    for (const char *n : {"A,a", "B,b", "C,c", "D,d"})
        list.add({QString::fromUtf8(n), QString(), QString::number(list.lastIndex() + 2)});
    EXPECT_EQ(list.lastIndex(), 3);

    list.remove(1);
    EXPECT_EQ(list.lastIndex(), 2);
    EXPECT_EQ(list.at(1).listName, "C,c");
    EXPECT_EQ(list.at(2).listName, "D,d");
    // Lines carried 0..3; after removing entry 1 the ones above it move down.
    EXPECT_EQ(CustomerList::dataAfterRemoval(0, 1), 0);
    EXPECT_EQ(CustomerList::dataAfterRemoval(2, 1), 1);
    EXPECT_EQ(CustomerList::dataAfterRemoval(3, 1), 2);
    const auto lines = list.lines(false);
    ASSERT_EQ(lines.size(), 3);
    // The customer number 4 stays with its entry; only the index beside the text drops from 3 to
    // 2.
    EXPECT_EQ(lines[2].first, CustomerList::formatEntry("D,d", "", "4", false));
    EXPECT_EQ(lines[2].second, 2);
}

TEST(CustomerListModel, NamePartsSplitAtTheFirstComma)
{
    const CustomerEntry e{"Smith,John,Jr", "", "1"};
    EXPECT_EQ(e.lastName(), "Smith");
    EXPECT_EQ(e.firstName(), "John,Jr");
    const CustomerEntry none{"Cher", "", "2"};
    EXPECT_EQ(none.lastName(), "Cher");
    EXPECT_EQ(none.firstName(), "");
}

} // namespace
