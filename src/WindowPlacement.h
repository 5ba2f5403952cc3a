#pragma once

#include <QRect>

class QWidget;

namespace vantrel {

// Moves a top-level window so that it stands, frame included, in the middle
// of `over`, then into `freeArea` (a screen's area that panels leave free) as
// far as it fits there. The title bar is never pushed out of it: a window
// taller than the free area has its top at the area's top, one wider its left
// edge at the area's left. The program places its windows itself rather than
// leaving it to a window manager, which there may not be.
void PlaceWindow(QWidget& window, const QRect& over, const QRect& freeArea);

}  // namespace vantrel
