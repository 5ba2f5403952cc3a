#pragma once

// The one way the program opens a web or mail address: the desktop's default
// handler decides what opens it, and its result is ignored. Tests install a
// recorder in its place.

#include <functional>

#include <QUrl>

namespace vantrel {

using AddressOpener = std::function<void(const QUrl&)>;

void OpenAddress(const QUrl& address);

// Replaces the opener and returns the previous one; an empty function
// restores the desktop's.
AddressOpener SetAddressOpener(AddressOpener opener);

}  // namespace vantrel
