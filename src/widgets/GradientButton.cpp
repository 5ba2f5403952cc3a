#include "widgets/GradientButton.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/AccessibleFactory.h"
#include "widgets/FlatPainting.h"
#include "widgets/Fonts.h"

namespace {

struct LookColours {
    QColor top;
    QColor bottom;
};

const QColor kNavy(0, 0, 128);
const QColor kBottomLine(128, 128, 128);

LookColours ColoursOf(GradientButton::Look look)
{
    switch (look) {
    case GradientButton::Look::Hot: return {QColor(255, 251, 219), QColor(251, 200, 95)};
    case GradientButton::Look::Pressed: return {QColor(221, 159, 56), QColor(234, 226, 187)};
    case GradientButton::Look::Normal: break;
    }
    return {QColor(255, 255, 255), QColor(192, 192, 192)};
}

// The caption sits in the button shrunk by this much on every side.
constexpr int kCaptionInset = 4;

// Screen readers see a push button named by its caption's words: the blanks
// around them only place the caption on screen.
class AccessibleGradientButton : public QAccessibleWidget {
public:
    explicit AccessibleGradientButton(GradientButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().trimmed();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->look() == GradientButton::Look::Pressed;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Clicked later, not inside the screen reader's call: a click may
        // open a modal window.
        if (action == pressAction())
            button()->animateClick();
    }

private:
    GradientButton* button() const { return static_cast<GradientButton*>(widget()); }
};

}  // namespace

GradientButton::GradientButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    InstallAccessibleInterface<GradientButton, AccessibleGradientButton>();
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setFont(vantrel::PixelFont(vantrel::kTahoma, 11, true));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window that hid under the pointer leaves Qt thinking the pointer is
    // still on the button, and no enter event comes when it returns there;
    // the moves over the button tell.
    setMouseTracking(true);
}

QSize GradientButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * kCaptionInset, metrics.height() + 2 * kCaptionInset};
}

GradientButton::Look GradientButton::look() const
{
    if (heldButtons_ != Qt::NoButton)
        return Look::Pressed;
    return pointerOver_ ? Look::Hot : Look::Normal;
}

void GradientButton::paintEvent(QPaintEvent*)
{
    const Look now = look();
    const LookColours colours = ColoursOf(now);
    QPainter painter(this);
    vantrel::FillVerticalGradient(painter, rect(), colours.top, colours.bottom);

    // Leading blanks in the caption are its layout: they push the word
    // towards the middle, so the text is drawn as stored, left-aligned.
    painter.setPen(now == Look::Hot ? palette().color(QPalette::WindowText) : kNavy);
    painter.drawText(rect().adjusted(kCaptionInset, kCaptionInset, -kCaptionInset, -kCaptionInset),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

    painter.fillRect(QRect(0, height() - 1, width(), 1), kBottomLine);
}

void GradientButton::mousePressEvent(QMouseEvent* event)
{
    heldButtons_ |= event->button();
    update();
    // The base class tracks the left button for the click; the others only
    // change the look and must not reach the window behind.
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
    else
        event->accept();
}

void GradientButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Also forget buttons whose release went elsewhere (a grab taken away).
    heldButtons_ &= ~event->button();
    heldButtons_ &= event->buttons();
    setPointerOver(rect().contains(event->position().toPoint()));
    update();
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mouseReleaseEvent(event);
    else
        event->accept();
}

void GradientButton::mouseMoveEvent(QMouseEvent* event)
{
    setPointerOver(rect().contains(event->position().toPoint()));
    if (event->buttons() & Qt::LeftButton)
        QAbstractButton::mouseMoveEvent(event);
    else
        event->accept();
}

void GradientButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is an ordinary press, so that a
    // double click clicks twice. Platforms that already delivered that press
    // send the double click on top of it; it then changes nothing.
    if (heldButtons_ & event->button())
        event->accept();
    else
        mousePressEvent(event);
}

void GradientButton::enterEvent(QEnterEvent* event)
{
    setPointerOver(true);
    QAbstractButton::enterEvent(event);
}

void GradientButton::leaveEvent(QEvent* event)
{
    setPointerOver(false);
    QAbstractButton::leaveEvent(event);
}

// Qt sends no leave event when the window hides under the pointer, and
// whether an enter event follows when it shows there depends on the
// platform; the button looks for itself.
void GradientButton::showEvent(QShowEvent* event)
{
    followPointer();
    QAbstractButton::showEvent(event);
}

void GradientButton::hideEvent(QHideEvent* event)
{
    letGo();
    QAbstractButton::hideEvent(event);
}

bool GradientButton::event(QEvent* event)
{
    // A modal window takes the input; when it goes, the pointer may be
    // anywhere, and Qt sends an enter event only to the control it saw last.
    if (event->type() == QEvent::WindowBlocked)
        letGo();
    else if (event->type() == QEvent::WindowUnblocked)
        followPointer();
    return QAbstractButton::event(event);
}

void GradientButton::setPointerOver(bool over)
{
    if (over == pointerOver_)
        return;
    pointerOver_ = over;
    update();
}

void GradientButton::followPointer()
{
    // A window shown behind a modal one takes no input, and so no hot look.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool blocked = modal && modal != window();
    setPointerOver(!blocked && rect().contains(mapFromGlobal(QCursor::pos())));
}

void GradientButton::letGo()
{
    if (heldButtons_ != Qt::NoButton) {
        heldButtons_ = Qt::NoButton;
        update();
    }
    if (isDown())
        setDown(false);
    setPointerOver(false);
}
