/*
 * Checks how user preferences are read from and saved to an ini file. Three situations are
 * covered: no file yet, a value that is not a number, and a save followed by a read through a new
 * QSettings.
 */
#include "core/app/userprefs.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UserPrefsTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
};

TEST_F(UserPrefsTest, FirstRunGivesTheMissingKeyDefaults)
{
    QSettings s(m_dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    const UserPrefs p = UserPrefs::read(s);
    EXPECT_EQ(p.repFont, 10);
    EXPECT_EQ(p.cSelect, 0);
    EXPECT_EQ(p.cSrch, 0);
    EXPECT_EQ(p.qEditCat, 1);
    EXPECT_EQ(p.qEditDown, 1);
    EXPECT_EQ(p.iEditCat, 1);
}

TEST_F(UserPrefsTest, AValueThatIsNotANumberGivesEveryFieldItsFailedReadValue)
{
    const QString path = m_dir.filePath(QStringLiteral("prefs.ini"));
    {
        // The block ends before the file is read again, because QSettings writes its pending
        // changes when it is destroyed.
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Startup"));
        s.setValue(QStringLiteral("RepFont"), QStringLiteral("12"));
        s.setValue(QStringLiteral("CSelect"), QStringLiteral("1"));
        // This one bad value spoils the whole read: RepFont comes back as 10 despite the stored
        // 12, and CSelect as 0 despite the 1. For cSrch the failed read gives 4, not the 0 of a
        // missing key.
        s.setValue(QStringLiteral("CSrch"), QStringLiteral("Account"));
        s.setValue(QStringLiteral("QEditCat"), QStringLiteral("0"));
        s.endGroup();
    }
    QSettings s(path, QSettings::IniFormat);
    const UserPrefs p = UserPrefs::read(s);
    EXPECT_EQ(p, UserPrefs::failedRead());
    EXPECT_EQ(p.cSrch, 4);
    EXPECT_EQ(p.repFont, 10);
    EXPECT_EQ(p.cSelect, 0);
}

TEST_F(UserPrefsTest, SavedValuesComeBackInTheNextRunAsDecimalText)
{
    const QString path = m_dir.filePath(QStringLiteral("prefs.ini"));
    UserPrefs changed;
    // Each value differs from its missing-key default, so a field that was not saved would show
    // up.
    changed.repFont = 12;
    changed.cSelect = 1;
    changed.cSrch = 5;
    changed.qEditCat = 0;
    changed.qEditDown = 0;
    changed.iEditCat = 0;
    {
        QSettings s(path, QSettings::IniFormat);
        changed.save(s);
    }
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Startup/RepFont")).toString(), QStringLiteral("12"));
    EXPECT_EQ(UserPrefs::read(s), changed);
}

} // namespace
