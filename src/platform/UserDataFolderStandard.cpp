// The user's data folder where the desktop names it through Qt (macOS,
// Windows).

#include "platform/ValuesStore.h"

#include <QStandardPaths>

namespace vantrel {

std::filesystem::path UserDataFolderPath()
{
    return NativePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

}  // namespace vantrel
