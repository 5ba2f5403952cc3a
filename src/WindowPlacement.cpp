#include "WindowPlacement.h"

#include <QWidget>
#include <QWindow>

namespace vantrel {

void CentreWindowOver(QWidget& window, const QRect& area)
{
    // The native window is made first, so that its frame is known where the
    // platform can tell it before the window is mapped.
    (void)window.winId();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize outer = window.size().grownBy(frame);
    window.move(area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2));
}

}  // namespace vantrel
