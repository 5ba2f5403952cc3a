// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): what screen readers see.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>

#include "FileRights.h"
#include "Keepers.h"
#include "MainWindowTest.h"
#include "ValuesFolderTest.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/ValuesFile.h"
#include "platform/AddressOpener.h"
#include "widgets/ChartView.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/LabelRow.h"
#include "widgets/LinkLabel.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"
#include "windows/ErrorGuard.h"
#include "windows/Links.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"
#include "windows/fmMain.h"

using namespace testing_support;

namespace {

TEST_F(MainWindowTest, ScreenReadersSeeEveryControlsRoleAndText)
{
    Start();
    Enter(kMixed);
    Calculate();
    const auto role = [](QObject* object) { return QAccessible::queryAccessibleInterface(object)->role(); };
    const auto name = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    EXPECT_EQ(role(form().JvNavPanelButton4), QAccessible::Button);
    EXPECT_EQ(name(form().JvNavPanelButton4), QStringLiteral("Calculate"));
    EXPECT_EQ(name(form().JvNavPanelButton2), QStringLiteral("Help"));
    EXPECT_EQ(role(form().JvDotNetEdit1), QAccessible::EditableText);
    EXPECT_EQ(role(form().StaticText1), QAccessible::StaticText);
    EXPECT_EQ(name(form().StaticText1), QStringLiteral("105"));
    EXPECT_EQ(name(form().Label5), QStringLiteral("67.57 % "));
    EXPECT_EQ(name(form().Label3), QStringLiteral("No Trade"));
    EXPECT_EQ(name(form().Label1), form().Label1->text());
    EXPECT_FALSE(name(form().Chart1).isEmpty());
    // The chart's description follows the arrows: the ten prices, then the prediction.
    const QString description = QAccessible::queryAccessibleInterface(form().Chart1)->text(QAccessible::Description);
    EXPECT_EQ(description, ChartView::describe(form().Series1()));
    EXPECT_TRUE(description.contains(QStringLiteral("92, 97, 94, 99, 96, 101, 98, 103, 100, 105")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("107.28"))) << description.toStdString();

    // The window is a frame; the signal appears as a notification that
    // carries the shares, which are one line of text.
    EXPECT_EQ(role(&form()), QAccessible::Window);
    EXPECT_EQ(role(form().Label3), QAccessible::Notification);
    EXPECT_EQ(name(form().Panel1), QStringLiteral("Buy / Sell : 67.57 % / 32.43 %"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form().Label3)->text(QAccessible::Description),
              name(form().Panel1));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form().Panel1)->childCount(), 0);
    // An empty cell is called so.
    Clear();
    EXPECT_EQ(name(form().StaticText1), QStringLiteral("empty"));
}

// The captions' leading blanks place the words on the buttons; screen readers
// get the words alone, from every button of every window.
TEST_F(MainWindowTest, ScreenReadersGetEveryButtonsCaptionWithoutItsBlanks)
{
    TfmAbout about;
    TfmHelp help;
    Start();
    const auto names = [](const QWidget& window) {
        QStringList names;
        for (GradientButton* button : window.findChildren<GradientButton*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            EXPECT_EQ(accessible->role(), QAccessible::Button);
            names << accessible->text(QAccessible::Name);
        }
        names.sort();
        return names;
    };
    EXPECT_EQ(names(form()), (QStringList{QStringLiteral("About"), QStringLiteral("Add"), QStringLiteral("Calculate"),
                                          QStringLiteral("Clear"), QStringLiteral("Help")}));
    EXPECT_EQ(names(help), QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(names(about), QStringList{QStringLiteral("Ok")});
}

}  // namespace
