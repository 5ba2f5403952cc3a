#include "windows/ApplicationIcon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include "windows/ShippedDensity.h"

namespace vantrel {

QIcon ApplicationIcon(qreal devicePixelRatio)
{
    QIcon icon;
    // The title bar's and the task bar's sizes at the screen's density; the
    // desktop takes the larger ones for its launcher from the installed
    // icons. Every size given here is handed to the window system at start,
    // so each comes ready: the build packed them as premultiplied pixels
    // (src/generate/PackWindowIcon.cpp), smallest first, which the images
    // below wrap where the executable holds them, without a copy.
    const int density = ShippedDensity(devicePixelRatio);
    const QByteArray pixels = QResource(QStringLiteral(":/icons/window-icon@%1x.argb").arg(density)).uncompressedData();
    // Pixels are read as 32-bit words: resource data that lies unaligned is
    // read from a copy, and each image then keeps pixels of its own.
    const bool copied = quintptr(pixels.constData()) % alignof(quint32) != 0;
    const QByteArray source = copied ? QByteArray(pixels.constData(), pixels.size()) : pixels;
    qsizetype offset = 0;
    for (int size : {16, 24, 32, 48, 64}) {
        const int side = size * density;
        const qsizetype bytes = qsizetype(side) * side * 4;
        if (offset + bytes > source.size())
            break;
        const QImage image(reinterpret_cast<const uchar*>(source.constData() + offset), side, side, side * 4,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(copied ? image.copy() : image));
        offset += bytes;
    }
    return icon;
}

}  // namespace vantrel
