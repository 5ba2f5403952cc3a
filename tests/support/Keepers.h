#pragma once

// The keeper of the prices that the tests hand the main window or use
// themselves: chosen as the program's start chooses it, for a program at a
// path in a test's folder.

#include <QString>

#include "platform/values/ValuesStore.h"

namespace testing_support {

// Beside `executable` where its folder can hold the values file, else in
// `dataFolder` (the user's own data folder when none is given).
inline vantrel::PricesKeeper KeeperFor(const QString& executable, const QString& dataFolder = QString(),
                                       vantrel::ValuesRule rule = vantrel::ValuesRule::BesideExecutableFirst)
{
    return vantrel::KeepPrices(vantrel::NativePath(executable),
                               dataFolder.isEmpty() ? vantrel::UserDataFolderPath() : vantrel::NativePath(dataFolder),
                               rule);
}

// The keeper of a program at `executable` that has no data folder: where its
// own folder cannot hold the values file, nothing is kept.
inline vantrel::PricesKeeper KeeperBesideOnly(const QString& executable)
{
    return vantrel::KeepPrices(vantrel::NativePath(executable), {});
}

}  // namespace testing_support
