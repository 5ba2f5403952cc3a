// Draws the program's icon, a rising price line ending in an arrow head over
// a small bar chart on a dark blue tile, at every size it is shipped in, and
// packs the three window sizes into a Windows icon file: 32 x 32 in true
// colour with alpha, 24 x 24 and 16 x 16 in 256 colours with a 1-bit mask.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is laid out on a 32-unit grid and scaled.
    painter.scale(size / 32.0, size / 32.0);

    QLinearGradient tile(0, 0, 0, 32);
    tile.setColorAt(0, QColor(24, 78, 160));
    tile.setColorAt(1, QColor(0, 22, 72));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);

    // The bars of past prices.
    const QColor bar(120, 160, 220);
    const double heights[] = {7, 11, 9, 14};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRectF(4 + i * 6, 28 - heights[i], 4, heights[i]), bar);

    // The price line, rising to the prediction.
    QPainterPath line;
    line.moveTo(4, 21);
    line.lineTo(11, 15);
    line.lineTo(16, 18);
    line.lineTo(24, 9);
    QPen pen(QColor(0, 230, 90), size <= 16 ? 3.2 : 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);

    QPainterPath head;
    head.moveTo(29, 3);
    head.lineTo(19.5, 6.5);
    head.lineTo(25.5, 12.5);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 230, 90));
    painter.drawPath(head);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// One image of an .ico file: a bottom-up DIB (height doubled for the mask)
// followed by the 1-bit AND mask, rows padded to 4 bytes.
QByteArray IconImage(const QImage& argb, bool indexed)
{
    const int size = argb.width();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    QImage palettized;
    if (indexed) {
        // Colours of the transparent pixels do not matter: the mask hides them.
        QImage opaque = argb;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (qAlpha(argb.pixel(x, y)) < 128)
                    opaque.setPixel(x, y, qRgb(0, 0, 0));
        palettized = opaque.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    }
    const quint16 bitCount = indexed ? 8 : 32;
    const QList<QRgb> palette = indexed ? palettized.colorTable() : QList<QRgb>();
    const int rowBytes = ((size * bitCount + 31) / 32) * 4;
    const int maskRowBytes = ((size + 31) / 32) * 4;

    out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << bitCount << quint32(0)
        << quint32(rowBytes * size + maskRowBytes * size) << qint32(0) << qint32(0) << quint32(indexed ? 256 : 0)
        << quint32(0);
    if (indexed) {
        for (int i = 0; i < 256; ++i) {
            const QRgb colour = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
            out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < size; ++x) {
            if (indexed) {
                out << quint8(palettized.pixelIndex(x, y));
                written += 1;
            } else {
                const QRgb pixel = argb.pixel(x, y);
                out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << quint8(qAlpha(pixel));
                written += 4;
            }
        }
        for (; written < rowBytes; ++written)
            out << quint8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<quint8> row(maskRowBytes, 0);
        for (int x = 0; x < size; ++x)
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] |= quint8(0x80 >> (x % 8));
        for (quint8 byte : row)
            out << byte;
    }
    return bytes;
}

QByteArray IconFile(const std::vector<std::pair<QImage, bool>>& images)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    std::vector<QByteArray> bodies;
    quint32 offset = 6 + 16 * images.size();
    for (const auto& [image, indexed] : images) {
        bodies.push_back(IconImage(image, indexed));
        out << quint8(image.width()) << quint8(image.height()) << quint8(0) << quint8(0) << quint16(1)
            << quint16(indexed ? 8 : 32) << quint32(bodies.back().size()) << offset;
        offset += bodies.back().size();
    }
    for (const QByteArray& body : bodies)
        out.writeRawData(body.constData(), body.size());
    return file;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons RESOURCES-FOLDER\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    if (!resources.mkpath(QStringLiteral("icons")) || !resources.mkpath(QStringLiteral("windows")))
        return 1;
    // The window sizes (16 to 64) also at twice and three times their size,
    // for screens of that density; the larger ones for the desktop's launcher.
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128, 144, 192, 256}) {
        const QString name = resources.filePath(QStringLiteral("icons/vantrel-%1.png").arg(size));
        if (!DrawIcon(size).save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    QFile ico(resources.filePath(QStringLiteral("windows/Vantrel.ico")));
    if (!ico.open(QIODevice::WriteOnly)
        || ico.write(IconFile({{DrawIcon(32), false}, {DrawIcon(24), true}, {DrawIcon(16), true}})) < 0)
        return 1;
    return 0;
}
