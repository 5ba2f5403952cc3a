#pragma once

#include <QIcon>

namespace vantrel {

// The program's icon (tools/assets/icons) in the sizes of the title bar and the
// task bar, 16 to 64 pixels, at twice or three times those sizes on screens
// of that density.
QIcon ApplicationIcon(qreal devicePixelRatio = 1);

}  // namespace vantrel
