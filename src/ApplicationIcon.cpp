#include "ApplicationIcon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "ShippedDensity.h"

namespace vantrel {

QIcon ApplicationIcon(qreal devicePixelRatio)
{
    QIcon icon;
    // The title bar's and the task bar's sizes at the screen's density; the
    // desktop takes the larger ones for its launcher from the installed
    // icons. Every size given here is decoded and handed to the window
    // system at start.
    const int density = ShippedDensity(devicePixelRatio);
    for (int size : {16, 24, 32, 48, 64}) {
        // Read as the PNG it is, without sniffing: asked to guess, Qt loads
        // every image format plugin first (and with them libjpeg) to see
        // whether one of them reads the file better.
        QImageReader reader(QStringLiteral(":/icons/vantrel-%1.png").arg(size * density), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace vantrel
