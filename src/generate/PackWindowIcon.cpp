// Packs the window icon's sizes for one screen density into one file of
// premultiplied ARGB32 pixels, the form a pixmap keeps them in, so that the
// program wraps them without decoding a PNG at start:
//
//   vantrel_pack_window_icon OUTPUT PNG...
//
// Each PNG's pixels follow the one before, row by row, without padding, in
// the byte order of the machine that builds: it runs as part of the build,
// for the program built beside it. The PNGs stay the one source.

#include <cstdio>

#include <QFile>
#include <QImage>
#include <QString>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT PNG...\n", argv[0]);
        return 2;
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    for (int index = 2; index < argc; ++index) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[index]), "png")
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "%s is not a square PNG\n", argv[index]);
            return 1;
        }
        for (int row = 0; row < image.height(); ++row) {
            const qint64 length = qint64(image.width()) * 4;
            if (output.write(reinterpret_cast<const char*>(image.constScanLine(row)), length) != length) {
                std::fprintf(stderr, "cannot write %s\n", argv[1]);
                return 1;
            }
        }
    }
    return output.flush() ? 0 : 1;
}
