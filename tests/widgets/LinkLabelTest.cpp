// The link labels of the windows' texts: the mouse and screen readers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include "widgets/Fonts.h"
#include "widgets/LinkLabel.h"

using vantrel::PixelFont;
using vantrel::kTahoma;

namespace {

TEST(LinkLabel, ClicksOnlyOnALeftPressAndReleaseOverIt)
{
    // The label is never shown; QTest delivers the mouse events straight to the widget.
    LinkLabel link(QStringLiteral("Support"), PixelFont(kTahoma, 11));
    link.resize(45, 13);
    QSignalSpy clicks(&link, &LinkLabel::clicked);

    // Without a position QTest clicks at the widget's centre, so these presses land on the label
    // and still must not count.
    QTest::mouseClick(&link, Qt::RightButton);
    QTest::mouseClick(&link, Qt::MiddleButton);
    EXPECT_EQ(clicks.count(), 0);

    // Pressed on the link, released away from it: the user changed his mind.
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
    // x 80 lies past the 45-pixel width, so the release is off the label even though the press was
    // on it.
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(80, 5));
    EXPECT_EQ(clicks.count(), 0);

    // Press and release at the same point on the label give exactly one clicked signal.
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(LinkLabel, ScreenReadersSeeALinkTheyCanFollow)
{
    LinkLabel link(QStringLiteral("Support"), PixelFont(kTahoma, 11));
    QSignalSpy clicks(&link, &LinkLabel::clicked);
    // The interface is asked of the label directly, so no window or screen is needed for the role,
    // name and action checks.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&link);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Support"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The press action must be the only one offered; doing it has to emit the same clicked signal
    // a left click does.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
