#pragma once

#include <vector>

#include <QDialog>
#include <QPointer>
#include <QString>

class GradientButton;
class LinkLabel;
class QLabel;
class QPixmap;

// The frame the Help and About windows share: a fixed-size white dialog with
// a close box only, in which no control takes the keyboard focus and no key
// acts. It is shown modally, centred over its owner, the main window; one
// without an owner is centred on the screen. Either stays inside the area
// that the desktop's panels leave free, its title bar always on screen.
//
// The owner is not the dialog's parent: a parent would polish the hidden
// windows with itself, decoding their pictures at start-up, and share its
// activation with them. The owner becomes the dialog's transient parent.
class InfoWindow : public QDialog {
    Q_OBJECT
public:
    // Centres the window over its owner, shows it application-modal and
    // returns its result when it closes: 1 for Ok, 0 for the close box.
    int ShowModal();

protected:
    InfoWindow(const QString& caption, QSize clientSize, Qt::WindowFlags extraFlags, QWidget* owner);

    // The controls both windows have, each named after its field.
    QLabel* addTitle(const char* name, QPoint at);
    QLabel* addVersion(const char* name, QPoint at);
    LinkLabel* addLink(const char* name, const QString& caption, int pixelHeight, const QRect& place);
    // The picture is read from the resources when the window is first
    // polished, just before it is first shown or drawn: the About window is
    // never shown, and the program's start-up need not decode its pictures.
    LinkLabel* addPicture(const char* name, const QString& path, const QRect& place,
                          bool bottomLeftTransparent = false);
    GradientButton* addOkButton(const char* name, QPoint at);

    // Hands the address to the desktop, through the program's error guard.
    void openLink(const char* address);

    // QDialog would close on Escape and press a default button on Enter.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> owner_;

    struct PendingPicture {
        LinkLabel* label;
        QString path;
        bool bottomLeftTransparent;
    };
    std::vector<PendingPicture> pendingPictures_;
};

// Loads a picture from the program's resources for a screen of that device
// pixel ratio, sharp at every ratio: PATH at 1, NAME@2x.EXT and NAME@3x.EXT
// (drawn at that size) at 2 and 3, the next larger one made smaller between
// them. A picture whose bottom-left pixel colour is to be see-through gets a
// mask for that colour.
QPixmap LoadPicture(const QString& path, bool bottomLeftTransparent = false, qreal devicePixelRatio = 1);
