/*
 * Keeps one replaceable opener for addresses; OpenAddress uses it when set, otherwise the
 * desktop's default handler.
 */
#include "platform/AddressOpener.h"

#include <utility>

#include <QDesktopServices>

namespace vantrel {
namespace {

AddressOpener& InstalledOpener()
{
    static AddressOpener opener;
    return opener;
}

}  // namespace

void OpenAddress(const QUrl& address)
{
    // An empty function tests false, so after an empty one is set, the desktop's handler opens the
    // address.
    if (const AddressOpener& opener = InstalledOpener())
        opener(address);
    else
        QDesktopServices::openUrl(address);
}

AddressOpener SetAddressOpener(AddressOpener opener)
{
    // The new opener is moved in and the old one returned, so a caller can put it back later.
    return std::exchange(InstalledOpener(), std::move(opener));
}

}  // namespace vantrel
