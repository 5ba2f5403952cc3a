// The user's data folder where the desktop names it through Qt (macOS,
// Windows).

#include "platform/values/StoreContract.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/ValuesPlace.h"

namespace vantrel {

std::filesystem::path UserDataFolderPath()
{
    // The desktop's folder for the program ends in the application's name;
    // the program's own folder name takes its place.
    const QString forTheApplication = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (forTheApplication.isEmpty())
        return {};
    return NativePath(QDir(QFileInfo(forTheApplication).path()).filePath(QString::fromLatin1(kDataFolderName)));
}

}  // namespace vantrel
