/*
 * Compares MoneyText::grouped with a table of plain and expected texts.
 */
#include "core/printing/moneytext.h"

#include <gtest/gtest.h>

namespace {

TEST(MoneyText, GroupsTheWholePartByThousandsAndLeavesOtherTextsAlone)
{
    // Grouping runs leftwards from the point and keeps the sign: -1234567.5 gives -1,234,567.5.
    // Decimals get no commas, and text that already has commas comes back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"0.00", "0.00"},           {"999.99", "999.99"},       {"1000.00", "1,000.00"},
        {"120409.61", "120,409.61"}, {"111785", "111,785"},     {"-1234567.5", "-1,234,567.5"},
        {"-100.00", "-100.00"},     {"922337203685477.5807", "922,337,203,685,477.5807"},
        {"12.345", "12.345"},       {"", ""},                   {"TOTAL", "TOTAL"},
        {"1,000.00", "1,000.00"},   {"$1000", "$1000"},         {"--", "--"},
    };
    for (const auto &[plain, shown] : cases)
        EXPECT_EQ(MoneyText::grouped(QString::fromLatin1(plain)).toStdString(), shown) << plain;
}

} // namespace
