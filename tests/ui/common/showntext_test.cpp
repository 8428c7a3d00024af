// How every grid shows stored money and descriptions.
#include "ui/common/showntext.h"

#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

TEST(ShownText, MoneyAndDescriptionsReadTheSameInEveryGrid)
{
    // A default-built QLocale copies the default in force now, so it has to be taken before the
    // next line changes it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Runs when the test ends, however it ends, so later tests in the process get their locale
    // back.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    using K = ShownText::Kind;
    const struct {
        K kind;
        const char *stored;
        QString shown;
    } cases[] = {
        {K::Money, "51.5", QStringLiteral("51.50")},
        {K::Money, "1234567.891", QStringLiteral("1,234,567.89")},
        {K::Money, "-0.5", QStringLiteral("-0.50")},
        {K::Price, "12.345", QStringLiteral("12.345")},
        {K::Price, "1200", QStringLiteral("1,200.00")},
        {K::Money, "", QString()},                  // a blank row stays blank
        {K::Money, "n/a", QStringLiteral("n/a")},   // no figure: shown as stored
        {K::Description, "Bolt|zinc, 10 mm", QStringLiteral("Bolt \u2014 zinc, 10 mm")},
        {K::Description, "Bolt|", QStringLiteral("Bolt")},
        {K::Description, "Gate a|b|c", QStringLiteral("Gate a \u2014 b|c")},
        {K::Stored, "A|B", QStringLiteral("A|B")},
    };
    // Money is rounded to two decimals, price keeps a third but is filled up to two (1200 gives
    // 1,200.00), and only a description's first bar is turned into a dash.
    for (const auto &c : cases)
        EXPECT_EQ(ShownText::of(c.kind, QString::fromUtf8(c.stored)), c.shown) << c.stored;
}

} // namespace
