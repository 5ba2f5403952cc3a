#pragma once

#include <QPalette>

namespace vantrel {

// The colours of every role in every state, as the windows were drawn: black
// text on white windows and fields, the light grey bevels of the cells, the
// blue selection. Set on each window of the program, so that no text, frame
// or background takes a colour from a dark or high-contrast desktop theme.
// The toolkit's own windows (the error box, the entry field's menu, tooltips)
// keep the desktop's colours.
QPalette DesignPalette();

}  // namespace vantrel
