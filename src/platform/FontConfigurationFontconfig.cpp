// The program's own configuration where Qt finds the fonts through
// fontconfig (Linux and the BSDs).

#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace vantrel {
namespace {

// Antialiased, slightly hinted, grey-scale: what a desktop without settings
// of its own gives, and what the window's looks were made with. Sub-pixel
// colour fringes would change with the screen's pixel order.
constexpr char kConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="pattern">
    <edit name="family" mode="append_last" binding="weak"><string>Vantrel Tahoma</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="embolden" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

}  // namespace

void UseOwnFontConfiguration()
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    // Should the text not load, the desktop's configuration stays: the
    // program starts more slowly but still draws in its bundled faces.
    // The reference is kept to the end of the process: Qt's font database,
    // when it is destroyed, releases one reference to the current
    // configuration, which would otherwise free it while fontconfig still
    // names it current.
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue)
        || !FcConfigSetCurrent(config))
        FcConfigDestroy(config);
}

}  // namespace vantrel
