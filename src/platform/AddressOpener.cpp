#include "platform/AddressOpener.h"

#include <utility>

#include <QDesktopServices>

namespace vantrel {
namespace {

AddressOpener& installedOpener()
{
    static AddressOpener opener;
    return opener;
}

}  // namespace

void OpenAddress(const QUrl& address)
{
    if (const AddressOpener& opener = installedOpener())
        opener(address);
    else
        QDesktopServices::openUrl(address);
}

AddressOpener SetAddressOpener(AddressOpener opener)
{
    return std::exchange(installedOpener(), std::move(opener));
}

}  // namespace vantrel
