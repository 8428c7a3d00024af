#include "core/common/clock.h"

#include <gtest/gtest.h>

namespace {

// Stored dates are read by a quick reader; Qt's own ISO reader is the model.
TEST(Clock, StoredDatesReadAsTheIsoReaderReadsThem)
{
    const char *const texts[] = {
        "2026-12-22", "2026-12-22 14:30:05", "2026-02-30", "2026-13-01", "0000-01-01", "9999-12-31",
        "2026-1-22", "2026/12/22", "+026-12-22", " 2026-12-22", "2026-12-2x", "2026-12-221", "20261222",
        "", "2026-12", "١٢٣٤-12-22", "2024-02-29", "2023-02-29",
    };
    for (const char *t : texts) {
        const QString text = QString::fromUtf8(t);
        EXPECT_EQ(Clock::dateFromStorage(text), QDate::fromString(text.left(10), Qt::ISODate)) << t;
    }
}

TEST(Clock, DatesShowAsMonthDayYear)
{
    EXPECT_EQ(Clock::formatMdy(QDate(2026, 12, 22)), QStringLiteral("12/22/2026"));
    EXPECT_EQ(Clock::formatMdy(QDate(2027, 1, 5)), QStringLiteral("1/5/2027"));
    EXPECT_EQ(Clock::formatMdy(QDate(9, 10, 1)), QStringLiteral("10/1/9"));
    EXPECT_EQ(Clock::formatMdy(QDate()), QString());
}

} // namespace
