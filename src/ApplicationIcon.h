#pragma once

#include <QIcon>

// The program's icon in every size it is drawn in (tools/icons), for the
// title bar and the task bar.
QIcon ApplicationIcon();

// The reverse-DNS id under which the desktop knows the program: the name of
// its .desktop file, AppStream record and installed icon.
inline constexpr char kDesktopId[] = "com.vantrel.Vantrel";
