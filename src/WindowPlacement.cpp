#include "WindowPlacement.h"

#include <algorithm>

#include <QWidget>
#include <QWindow>

namespace vantrel {

namespace {

// The start of a span of `length` centred over [start, start + room), moved
// into [freeStart, freeStart + freeRoom) as far as it fits; where it does not,
// it begins where the free span begins.
int Centred(int start, int room, int length, int freeStart, int freeRoom)
{
    const int centred = start + (room - length) / 2;
    if (freeRoom <= 0)
        return centred;
    return std::max(freeStart, std::min(centred, freeStart + freeRoom - length));
}

}  // namespace

void PlaceWindow(QWidget& window, const QRect& over, const QRect& freeArea, const QMargins& likelyFrame)
{
    // The native window is made first, so that its frame is known where the
    // platform can tell it before the window is mapped.
    (void)window.winId();
    QWindow* handle = window.windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull())
        frame = likelyFrame;
    const QSize outer = window.size().grownBy(frame);
    const QPoint at(Centred(over.left(), over.width(), outer.width(), freeArea.left(), freeArea.width()),
                    Centred(over.top(), over.height(), outer.height(), freeArea.top(), freeArea.height()));
    window.move(at);
    // The frame's corner, not the window's: a window manager then puts the
    // frame there, however tall the title bar it adds.
    if (handle)
        handle->setFramePosition(at);
}

}  // namespace vantrel
