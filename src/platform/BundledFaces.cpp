#include "platform/BundledFaces.h"

#include <iterator>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>

namespace vantrel {
namespace {

// The files as tools/assets/fonts/prepare-font.py made them, which gave them
// their family names. The Tahoma bold face is marked semibold so that Qt
// thickens its strokes for bold text.
constexpr const char* kFaceFiles[] = {"Tahoma-Regular.ttf", "Tahoma-Bold.ttf", "LiberationSans-Bold.ttf",
                                      "ComicNeue-Regular.otf"};
constexpr int kFaceCount = int(std::size(kFaceFiles));

bool HoldsEveryFace(const QString& folder)
{
    for (const char* name : kFaceFiles)
        if (!QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).isFile())
            return false;
    return true;
}

}  // namespace

QString BundledFacesFolder(const QString& programFolder)
{
    QStringList candidates{programFolder + QStringLiteral("/fonts"),
                           programFolder + QLatin1Char('/') + QStringLiteral(VANTREL_INSTALLED_FACES)};
#ifdef VANTREL_SOURCE_FACES
    candidates.append(QStringLiteral(VANTREL_SOURCE_FACES));
#endif
    for (const QString& folder : candidates)
        if (HoldsEveryFace(folder))
            return QDir::cleanPath(folder);
    return QString();
}

int RegisterBundledFaces()
{
    const QString folder = BundledFacesFolder(QCoreApplication::applicationDirPath());
    if (folder.isEmpty()) {
        qWarning("vantrel: the bundled fonts are missing: no fonts folder beside the program holds %s and the others",
                 kFaceFiles[0]);
        return 0;
    }
    // Mapped, not read: Qt draws from the bytes it is given, and a mapping
    // shares the page cache where a read would copy each face onto the heap
    // twice, once to register it and once to draw it. The files stay open
    // and mapped for the whole run, as the font database uses them to the end.
    static QFile* faces[kFaceCount] = {};
    int registered = 0;
    for (int i = 0; i < kFaceCount; ++i) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kFaceFiles[i]);
        if (!faces[i])
            faces[i] = new QFile(path);
        QFile& file = *faces[i];
        const uchar* bytes = file.isOpen() || file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
        const QByteArray mapped = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), file.size());
        const int id = bytes ? QFontDatabase::addApplicationFontFromData(mapped)
                             : QFontDatabase::addApplicationFont(path);
        if (id < 0)
            qWarning("vantrel: the font %s could not be loaded", qPrintable(QDir::toNativeSeparators(path)));
        else
            ++registered;
    }
    return registered;
}

}  // namespace vantrel
