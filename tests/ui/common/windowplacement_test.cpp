// Windows open within the screen at the size their user left them at, with their
// splitters where they were, and a child window stays inside the frame's area.
#include "ui/common/windowplacement.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// A dialog with a splitter of two panes, named as the windows are.
std::unique_ptr<QDialog> window(const QString &name)
{
    auto d = std::make_unique<QDialog>();
    d->setObjectName(name);
    auto *split = new QSplitter(Qt::Vertical, d.get());
    split->setObjectName(QStringLiteral("splitter"));
    split->addWidget(new QWidget);
    split->addWidget(new QWidget);
    (new QVBoxLayout(d.get()))->addWidget(split);
    WindowPlacement::manage(d.get());
    return d;
}

class Placement : public ::testing::Test {
protected:
    void SetUp() override { QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear(); }
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(Placement, AWindowReopensAtTheSizeAndSplitterItWasLeftAt)
{
    QList<int> panes;
    QSize left;
    {
        auto d = window(QStringLiteral("Editor"));
        d->show();
        left = d->size() + QSize(31, 17);
        d->resize(left);
        auto *split = d->findChild<QSplitter *>();
        split->setSizes({split->height() / 4, split->height() - split->height() / 4});
        panes = split->sizes();
        d->hide();
    }
    auto d = window(QStringLiteral("Editor"));
    d->show();
    EXPECT_EQ(d->size(), left);
    EXPECT_EQ(d->findChild<QSplitter *>()->sizes(), panes);
    // Another window keeps its own.
    auto other = window(QStringLiteral("Other"));
    other->show();
    EXPECT_NE(other->size(), left);
}

TEST_F(Placement, ARememberedSizeLargerThanTheScreenOpensWithinIt)
{
    // Left on a larger screen, or a damaged setting.
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"))
        .setValue(QStringLiteral("Windows/Editor/size"), screen().size() * 3);
    auto d = window(QStringLiteral("Editor"));
    d->move(screen().bottomRight());
    d->show();
    const QSize outer = d->size() + WindowPlacement::decoration(d.get());
    EXPECT_TRUE(screen().contains(QRect(d->pos(), outer)))
        << d->x() << ',' << d->y() << ' ' << outer.width() << 'x' << outer.height();
}

TEST_F(Placement, AWindowOfItsOwnReopensWhereItWasLeftWhileItsScreenIsThere)
{
    const QPoint left = screen().topLeft() + QPoint(37, 23);
    {
        auto d = window(QStringLiteral("Main"));
        d->resize(200, 150);
        d->show();
        d->move(left);
        d->hide();
    }
    auto d = window(QStringLiteral("Main"));
    d->show();
    EXPECT_EQ(d->pos(), left);
    d->hide();

    // Left on a screen that is gone: it opens on one that is there.
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"))
        .setValue(QStringLiteral("Windows/Main/pos"), screen().bottomRight() + QPoint(5000, 5000));
    auto again = window(QStringLiteral("Main"));
    again->show();
    EXPECT_TRUE(screen().contains(again->pos())) << again->x() << ',' << again->y();
}

TEST_F(Placement, AChildWindowStaysInsideTheFramesArea)
{
    QMdiArea area;
    area.resize(500, 400);
    area.show();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Child"));
    content->setMinimumSize(100, 100);
    QMdiSubWindow *sub = area.addSubWindow(content);
    sub->move(450, 350);
    WindowPlacement::manage(sub, content);
    WindowPlacement::fit(sub, QSize(2000, 2000));
    EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()));
}

} // namespace
