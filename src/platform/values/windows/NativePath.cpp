// Qt's text as a Windows path: both are UTF-16.

#include <QString>

#include "platform/values/StoreContract.h"

namespace vantrel {

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdWString());
}

}  // namespace vantrel
