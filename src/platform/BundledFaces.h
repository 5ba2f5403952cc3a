#pragma once

#include <QString>

namespace vantrel {

// The faces the windows are drawn in (a free Tahoma, Liberation Sans,
// Comic Neue) ship as files of their own, which a user may replace, never
// inside the executable. A program looks for them in the first of these
// folders that holds them all:
//
// - "fonts" beside the program: a copy run from its own folder;
// - the installed data folder relative to the program (../share/vantrel/fonts
//   from bin/), as the package and `cmake --install` lay them out;
// - the sources' resources/fonts, for a build run where it was made (not
//   compiled into the package's build, which must not depend on its path).
//
// The folder that holds them for a program in programFolder; empty where
// none does.
QString BundledFacesFolder(const QString& programFolder);

// Registers the bundled faces with Qt's font database, each under the family
// name its file carries, from the folder above for the running program.
// Returns how many were registered (all four unless files are missing or
// broken, which is said on standard error: the windows then draw in the
// nearest face the system has). Call once, after the application object
// exists and before any window is made.
int RegisterBundledFaces();

}  // namespace vantrel
