// Where Qt does not find the fonts through fontconfig, the desktop's font
// configuration is the only one.

#include "platform/FontConfiguration.h"

namespace vantrel {

void UseOwnFontConfiguration() {}

}  // namespace vantrel
