#include "Fonts.h"

void LoadApplicationFonts() {}

QFont PixelFont(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
