#include "platform/WindowPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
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

namespace {

constexpr Qt::WindowStates kCompositorSized = Qt::WindowMaximized | Qt::WindowFullScreen;

class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QWidget& window) : QObject(&window), window_(window), size_(window.minimumSize()) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        // Left to the event loop: the compositor's size is first taken and
        // shown, as the protocol wants, and only then given back.
        if (event->type() == QEvent::WindowStateChange && compositorSized())
            QTimer::singleShot(0, &window_,
                               [this] { window_.setWindowState(window_.windowState() & ~kCompositorSized); });
        else if (event->type() == QEvent::Resize && !compositorSized() && window_.size() != size_)
            QTimer::singleShot(0, &window_, [this] {
                if (!compositorSized())
                    window_.resize(size_);
            });
        return false;
    }

private:
    bool compositorSized() const { return window_.windowState() & kCompositorSized; }

    QWidget& window_;
    const QSize size_;
};

}  // namespace

void KeepFixedSize(QWidget& window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    (void)window.winId();
    window.windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window.installEventFilter(new FixedSizeKeeper(window));
}

}  // namespace vantrel
