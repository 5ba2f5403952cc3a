#pragma once

// Who the program is to the desktop: its title, version record, desktop id
// and icon. The Windows resource script (resources/windows/Vantrel.rc)
// carries the same version record.

#include <QString>

#include "windows/Version.h"

namespace vantrel {

// The name on the task bar and the title of every error box.
inline const QString kApplicationTitle = QStringLiteral("Vantrel");

// The file version, which is also the numeric product version, and the
// product version text.
inline const QString kFileVersion = QString::fromLatin1(version::kFile);
inline const QString kProductVersionText = QString::fromLatin1(version::kProductText);

// The reverse-DNS id under which the desktop knows the program: the name of
// its .desktop file, AppStream record and installed icon.
inline constexpr char kDesktopId[] = "com.vantrel.Vantrel";

// Gives the application object its name, version and desktop id. Call once,
// right after the application object exists.
void ApplyProgramNames();

// Gives the program's windows its icon. Every native window that exists
// takes it at once; one made afterwards hands X11 the icon's pixels twice
// as it is made, so the main routine calls this once its window exists.
void ApplyWindowIcon();

// Both of the above, for whoever needs no window first.
inline void ApplyProgramIdentity()
{
    ApplyProgramNames();
    ApplyWindowIcon();
}

}  // namespace vantrel
