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

void PlaceWindow(QWidget& window, const QRect& over, const QRect& freeArea)
{
    // The native window is made first, so that its frame is known where the
    // platform can tell it before the window is mapped.
    (void)window.winId();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize outer = window.size().grownBy(frame);
    window.move(Centred(over.left(), over.width(), outer.width(), freeArea.left(), freeArea.width()),
                Centred(over.top(), over.height(), outer.height(), freeArea.top(), freeArea.height()));
}

}  // namespace vantrel
