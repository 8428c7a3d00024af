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
    EXPECT_EQ(p.RepFont, 10);
    EXPECT_EQ(p.CSelect, 0);
    EXPECT_EQ(p.CSrch, 0);
    EXPECT_EQ(p.QEditCat, 1);
    EXPECT_EQ(p.QEditDown, 1);
    EXPECT_EQ(p.IEditCat, 1);
}

TEST_F(UserPrefsTest, AValueThatIsNotANumberGivesEveryFieldItsFailedReadValue)
{
    const QString path = m_dir.filePath(QStringLiteral("prefs.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Startup"));
        s.setValue(QStringLiteral("RepFont"), QStringLiteral("12"));
        s.setValue(QStringLiteral("CSelect"), QStringLiteral("1"));
        s.setValue(QStringLiteral("CSrch"), QStringLiteral("Account"));
        s.setValue(QStringLiteral("QEditCat"), QStringLiteral("0"));
        s.endGroup();
    }
    QSettings s(path, QSettings::IniFormat);
    const UserPrefs p = UserPrefs::read(s);
    EXPECT_EQ(p, UserPrefs::failedRead());
    EXPECT_EQ(p.CSrch, 4);
    EXPECT_EQ(p.RepFont, 10);
    EXPECT_EQ(p.CSelect, 0);
}

TEST_F(UserPrefsTest, SavedValuesComeBackInTheNextRunAsDecimalText)
{
    const QString path = m_dir.filePath(QStringLiteral("prefs.ini"));
    UserPrefs changed;
    changed.RepFont = 12;
    changed.CSelect = 1;
    changed.CSrch = 5;
    changed.QEditCat = 0;
    changed.QEditDown = 0;
    changed.IEditCat = 0;
    {
        QSettings s(path, QSettings::IniFormat);
        changed.save(s);
    }
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Startup/RepFont")).toString(), QStringLiteral("12"));
    EXPECT_EQ(UserPrefs::read(s), changed);
}

} // namespace
