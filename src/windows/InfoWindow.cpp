/*
 * Gives the Help and About windows their shared frame. The constructor fixes the dialog's size,
 * font, palette and application modality. Subclasses place their controls through the add helpers
 * at fixed pixel positions, with no layout. addPicture only queues a picture; event() decodes the
 * queue when the window is first polished, so pictures must be added before then, as the
 * constructors do. ShowModal places the dialog over its owner, runs exec() and hands activation
 * back to the owner.
 */
#include "windows/InfoWindow.h"

#include <algorithm>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "platform/AddressOpener.h"
#include "platform/WindowPlacement.h"
#include "widgets/Fonts.h"
#include "widgets/GradientButton.h"
#include "widgets/LinkLabel.h"
#include "windows/DesignPalette.h"
#include "windows/ErrorGuard.h"
#include "windows/ShippedDensity.h"

namespace {

const QString kTitle = QStringLiteral("\"Vantrel\"");
const QString kVersion = QStringLiteral("version 1.00");
// The button draws its caption left-aligned; the blanks bring the word
// towards the middle.
const QString kOkCaption = QStringLiteral("         Ok");
constexpr QSize kOkButtonSize(76, 25);
constexpr QSize kTitleSize(206, 45);
constexpr QSize kVersionSize(80, 16);

// Plain text, so a title or version is never read as markup. The window uses no layout, so the
// label gets a fixed geometry, aligned top-left.
QLabel* MakeTextLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

}  // namespace

// The dialog has no parent. The owner is held in a QPointer, so an owner destroyed before
// ShowModal reads as null there. CustomizeWindowHint with only the title, system menu and close
// hints leaves the frame a close box and no other buttons.
InfoWindow::InfoWindow(const QString& caption, QSize clientSize, Qt::WindowFlags extraFlags, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | extraFlags),
      owner_(owner)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(vantrel::PixelFont(vantrel::kTahoma, 11));
    setPalette(vantrel::DesignPalette());
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setWindowModality(Qt::ApplicationModal);
    vantrel::KeepFixedSize(*this);
}

int InfoWindow::ShowModal()
{
    // With no owner, the window goes on the primary screen. With no screen either, freeArea and
    // over are empty rectangles, over fails isValid(), and the window keeps whatever place the
    // window system gives it.
    QWidget* owner = owner_ ? owner_->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect freeArea = screen ? screen->availableGeometry() : QRect();
    const QRect over = owner ? owner->frameGeometry() : freeArea;
    // Until it has been shown once, its frame is taken to be the owner's.
    const QMargins ownersFrame = owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    if (over.isValid())
        vantrel::PlaceWindow(*this, over, freeArea, ownersFrame);
    // The desktop keeps the window above its owner and shares their task
    // bar entry.
    if (owner && owner->windowHandle()) {
        // winId() creates this dialog's native window, so that windowHandle() below is not null.
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Blocks until done() or the close box: the Ok handlers call done(1), and the close box gives
    // 0.
    const int result = exec();
    // The owner takes the keyboard back at once, as a window manager would
    // hand it; on a desktop without one, typed keys would otherwise be lost.
    if (owner)
        owner->activateWindow();
    return result;
}

QLabel* InfoWindow::addTitle(const char* name, QPoint at)
{
    return MakeTextLabel(this, name, kTitle, vantrel::PixelFont(vantrel::kComicSans, 32), QRect(at, kTitleSize));
}

QLabel* InfoWindow::addVersion(const char* name, QPoint at)
{
    return MakeTextLabel(this, name, kVersion, vantrel::PixelFont(vantrel::kTahoma, 13, true), QRect(at, kVersionSize));
}

LinkLabel* InfoWindow::addLink(const char* name, const QString& caption, int pixelHeight, const QRect& place)
{
    auto* link = new LinkLabel(caption, vantrel::PixelFont(vantrel::kTahoma, pixelHeight), this);
    link->setObjectName(QLatin1String(name));
    link->setGeometry(place);
    return link;
}

LinkLabel* InfoWindow::addPicture(const char* name, const QString& path, const QRect& place, bool bottomLeftTransparent)
{
    auto* link = new LinkLabel(QPixmap(), this);
    link->setObjectName(QLatin1String(name));
    link->setGeometry(place);
    pendingPictures_.push_back({link, path, bottomLeftTransparent});
    return link;
}

GradientButton* InfoWindow::addOkButton(const char* name, QPoint at)
{
    auto* button = new GradientButton(kOkCaption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(at, kOkButtonSize));
    return button;
}

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void InfoWindow::openLink(const char* address)
{
    // The address is read as Latin-1 text. An exception from opening it is reported in a box owned
    // by this window and goes no further.
    vantrel::RunGuarded(this, [address] { vantrel::OpenAddress(QUrl(QString::fromLatin1(address))); });
}

bool InfoWindow::event(QEvent* event)
{
    // Qt polishes every new widget on the event loop's first pass, shown or
    // not; this window waits until it is first shown, so that the start does
    // not decode pictures that nobody has asked to see.
    if (event->type() == QEvent::PolishRequest)
        return true;
    if (event->type() == QEvent::Polish) {
        // Each label's own device pixel ratio picks the density of its picture. The queue is
        // cleared afterwards, so no picture is decoded twice.
        for (const PendingPicture& picture : pendingPictures_)
            picture.label->setPixmap(
                LoadPicture(picture.path, picture.bottomLeftTransparent, picture.label->devicePixelRatioF()));
        pendingPictures_.clear();
    }
    return QDialog::event(event);
}

QPixmap LoadPicture(const QString& path, bool bottomLeftTransparent, qreal devicePixelRatio)
{
    const int drawnAt = vantrel::ShippedDensity(devicePixelRatio);
    QString file = path;
    if (drawnAt > 1)
        file.insert(file.lastIndexOf(u'.'), QStringLiteral("@%1x").arg(drawnAt));
    QImage image(file);
    if (image.isNull())
        return QPixmap();
    // Ratios below 1 are treated as 1, so a screen at 0.9 gets the plain file, unscaled.
    const qreal ratio = std::max(devicePixelRatio, qreal(1));
    if (!qFuzzyCompare(ratio, qreal(drawnAt))) {
        const QSize shown = (QSizeF(image.size()) * (ratio / drawnAt)).toSize();
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
    QPixmap picture = QPixmap::fromImage(image);
    if (bottomLeftTransparent) {
        // The key colour is read from the scaled image, and every pixel of exactly that colour
        // becomes transparent in the mask.
        const QRgb key = image.pixel(0, image.height() - 1);
        picture.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    return picture;
}
