#pragma once

#include <QRect>

class QWidget;

namespace vantrel {

// Moves a top-level window so that it stands, frame included, in the middle
// of `area`. The program places its windows itself rather than leaving it to
// a window manager, which there may not be.
void CentreWindowOver(QWidget& window, const QRect& area);

}  // namespace vantrel
