#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The faces compiled into the program (resources/fonts, prepared by
// tools/fonts/prepare-font.py). The Tahoma bold face is registered as
// semibold so that Qt thickens its strokes for bold text.
constexpr const char* kTahomaFaces[] = {":/fonts/Tahoma-Regular.ttf", ":/fonts/Tahoma-Bold.ttf"};
constexpr const char* kStandInFaces[] = {":/fonts/LiberationSans-Bold.ttf", ":/fonts/ComicNeue-Regular.otf"};

void AddFaces(const auto& resources)
{
    for (const char* resource : resources)
        QFontDatabase::addApplicationFont(QString::fromLatin1(resource));
}

}  // namespace

void LoadApplicationFonts()
{
    // A desktop that has the original Tahoma keeps it.
    if (!QFontDatabase::families().contains(kTahoma))
        AddFaces(kTahomaFaces);
    // Substitutes only count when a family is missing, so the original faces
    // win where they exist; elsewhere the look-alikes stand in, with the same
    // metrics where there is such a face.
    AddFaces(kStandInFaces);
    QFont::insertSubstitution(kArial, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kComicSans, QStringLiteral("Comic Neue"));
}

QFont PixelFont(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);  // Qt's pixel size is the em height: the character height without leading
    font.setBold(bold);
    return font;
}
