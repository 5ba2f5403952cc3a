#pragma once

#include <QIcon>

namespace vantrel {

// The program's icon (tools/icons) in the sizes of the title bar and the
// task bar.
QIcon ApplicationIcon();

}  // namespace vantrel
