#pragma once

#include <QIcon>

// The program's icon in every size it is drawn in (tools/icons), for the
// title bar and the task bar.
QIcon ApplicationIcon();
