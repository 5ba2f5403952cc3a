#include "widgets/Fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

namespace vantrel {

namespace {

// The faces compiled into the program (resources/fonts, prepared by
// tools/assets/fonts/prepare-font.py, which gave them their family names). The
// Tahoma bold face is registered as semibold so that Qt thickens its strokes
// for bold text.
constexpr const char* kBundledFaces[] = {":/fonts/Tahoma-Regular.ttf", ":/fonts/Tahoma-Bold.ttf",
                                         ":/fonts/LiberationSans-Bold.ttf", ":/fonts/ComicNeue-Regular.otf"};

}  // namespace

void LoadApplicationFonts()
{
    // Always, even where the desktop has a Tahoma: its metrics and weights
    // are not the ones the layouts were made for.
    for (const char* path : kBundledFaces) {
        // Registered from the bytes where the executable holds them: by path,
        // Qt copies a face into memory twice, to register it and to draw it.
        const QResource face(QString::fromLatin1(path));
        if (face.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()), qsizetype(face.size())));
        else
            QFontDatabase::addApplicationFont(face.fileName());
    }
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
    return font;
}

}  // namespace vantrel
