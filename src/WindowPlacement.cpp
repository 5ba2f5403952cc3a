#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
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
