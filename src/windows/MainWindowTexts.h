#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringView>

#include "widgets/Fonts.h"

// What the main window shows as text when it opens: each text, its face and
// the place of the control that shows it. The window is made from these, and
// so is the yardstick of `make perf` that draws the same texts without the
// window (bench/baseline/SameTextWindow.cpp).
namespace vantrel::main_window {

constexpr int kClientWidth = 715;
constexpr int kClientHeight = 535;
constexpr QStringView kCaption = u"Vantrel 1.0";

// A control's place and its text; the blanks before a button's word place it
// on the button, whose caption is drawn left-aligned.
struct PlacedText {
    QRect place;
    QStringView text;
};

// The ladder's cells, the newest (index 0) on the right; each shows "0"
// until prices are entered or loaded.
constexpr QRect CellPlace(int index)
{
    return {638 - 70 * index, 8, 70, 23};
}
inline QFont CellFont()
{
    return PixelFont(kTahoma, 16, true);
}

constexpr PlacedText kHelpButton{{632, 479, 75, 25}, u"       Help"};
constexpr PlacedText kAboutButton{{551, 479, 75, 25}, u"     About"};  // hidden
constexpr PlacedText kCalculateButton{{8, 479, 76, 25}, u"   Calculate"};
constexpr PlacedText kAddButton{{89, 37, 75, 21}, u"       Add"};
constexpr PlacedText kClearButton{{170, 37, 75, 21}, u"      Clear"};

// The footer bar and its link, placed inside it; a width of 0 is the text's own.
constexpr QRect kFooterBar{0, kClientHeight - 25, kClientWidth, 25};
constexpr PlacedText kFooterLink{{498, 3, 0, 19}, u"Vantrel \u00A9 2026"};
inline QFont FooterFont()
{
    return PixelFont(kArial, 16, true);
}

// The share line: its labels from left to right, each as wide as its text.
constexpr QRect kShareLine{192, 479, 274, 25};
constexpr QStringView kShareLead = u"Buy / Sell : ";
constexpr QStringView kInitialBuyShare = u"0.00 % ";
constexpr QStringView kShareSeparator = u"/";
constexpr QStringView kInitialSellShare = u" 0.00 %";
inline const QColor kBuyShareColour(0, 255, 0);
inline const QColor kSellShareColour(0, 0, 255);
inline QFont ShareFont()
{
    return PixelFont(kTahoma, 19);
}

}  // namespace vantrel::main_window
