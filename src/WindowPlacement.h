#pragma once

#include <QRect>

class QWidget;

namespace vantrel {

// Moves a top-level window so that it stands, frame included, in the middle
// of `area`. The program places its windows itself rather than leaving it to
// a window manager, which there may not be.
void CentreWindowOver(QWidget& window, const QRect& area);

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
