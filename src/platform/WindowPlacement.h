#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace vantrel {

// Moves a top-level window so that it stands, frame included, in the middle
// of `over`, then into `freeArea` (a screen's area that panels leave free) as
// far as it fits there. The title bar is never pushed out of it: a window
// taller than the free area has its top at the area's top, one wider its left
// edge at the area's left. The program places its windows itself rather than
// leaving it to a window manager, which there may not be.
//
// Before a window manager has framed the window once, its frame is not known;
// `likelyFrame` stands in for it then (another window's of the program), or
// the window is centred without it.
void PlaceWindow(QWidget& window, const QRect& over, const QRect& freeArea, const QMargins& likelyFrame = QMargins());

// Keeps a window of fixed size at that size wherever a compositor may still
// maximise it or make it full-screen. On Wayland a maximised or full-screen
// window must take exactly the size the compositor gives (or the compositor
// ends the connection), and Qt's own title bar offers a maximise button
// whatever the window's flags; weston also maximises any window on a key.
// There the native window accepts any size; the window's controls keep
// their places, and the window asks at once to be shown normally again,
// where it takes its own size back. Elsewhere nothing changes.
void KeepFixedSize(QWidget& window);

}  // namespace vantrel
