#pragma once

namespace vantrel {

// Gives the font library a configuration of the program's own, where the
// desktop's fonts are found through one (fontconfig): no desktop font
// folders and no desktop configuration files, so that a start does not read
// them all for faces the windows never draw, and fixed rendering settings,
// so that the bundled faces look the same on every desktop. Every family
// that is asked for by another name (the desktop's default font, say) ends
// in the bundled Tahoma. Nothing is written to disk and no environment
// variable is set: programs the user's addresses open see the desktop as it
// is. Call once, before the application object exists. Elsewhere it does
// nothing.
void UseOwnFontConfiguration();

}  // namespace vantrel
