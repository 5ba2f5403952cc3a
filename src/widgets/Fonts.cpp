#include "widgets/Fonts.h"

#include <QApplication>

namespace vantrel {

void SetDefaultWindowFont()
{
    // Whatever sets no font of its own (the error box, tooltips, the entry
    // field's menu) takes the window's default font, not the desktop's: this
    // also drops the fonts a desktop theme gives single kinds of widget.
    QApplication::setFont(PixelFont(kTahoma, 11));
}

QFont PixelFont(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);  // Qt's pixel size is the em height: the character height without leading
    font.setBold(bold);
    // Slight hinting and grey-scale antialiasing, as the program's font
    // configuration gives: a GNOME-like session's X resources (Xft.hintstyle,
    // Xft.rgba) would otherwise take precedence over it in newer toolkits.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

}  // namespace vantrel
