#pragma once

// What the tests of the drawn controls share: a shown window to put the
// controls in (DrawnControlsTest), their grabs' pixels and colours, and where
// a caption's ink lies.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "core/VerticalGradient.h"
#include "widgets/GradientButton.h"

namespace testing_support {

inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kSilver = qRgb(192, 192, 192);
inline constexpr QRgb kGray = qRgb(128, 128, 128);
inline constexpr QRgb kFrameBlue = qRgb(0, 56, 115);

inline std::string Hex(QRgb colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", qRed(colour), qGreen(colour), qBlue(colour));
    return text;
}

inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Colour of gradient row `row` of a rectangle `height` high.
inline QRgb GradientRow(int height, QRgb top, QRgb bottom, int row)
{
    const auto bands = vantrel::VerticalGradientBands(1, height, {qRed(top), qGreen(top), qBlue(top)},
                                                      {qRed(bottom), qGreen(bottom), qBlue(bottom)});
    for (const auto& band : bands)
        if (row >= band.top && row < band.top + band.height)
            return qRgb(band.colour.red, band.colour.green, band.colour.blue);
    return 0;
}

// Rows and columns holding anything darker than the background's darkest
// shade: the caption's ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    QRgb darkest = qRgb(255, 255, 255);
};

inline Ink FindInk(const QImage& image, QRect area, int darkerThan)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qGray(pixel) >= darkerThan)
                continue;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            if (x > ink.right)
                ink.right = x;
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
            if (qGray(pixel) < qGray(ink.darkest))
                ink.darkest = pixel;
        }
    return ink;
}

}  // namespace testing_support

// A shown, active top-level window to put controls in, and a pointer that
// starts far away from all of them.
class DrawnControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->setGeometry(100, 100, 400, 200);
        QPalette white = host_->palette();
        white.setColor(QPalette::Window, Qt::white);
        host_->setPalette(white);
        host_->setAutoFillBackground(true);
    }

    void Show()
    {
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        QTest::mouseMove(host_.get(), kFarAway);
    }

    // A shown button 75 wide in the given look: the pointer over it for the
    // hot look, the left button held on it for the pressed one.
    GradientButton* ButtonInLook(const QString& caption, int height, GradientButton::Look look)
    {
        auto* button = new GradientButton(caption, host_.get());
        button->setGeometry(10, 10, 75, height);
        Show();
        const QPoint inside(37, height / 2);
        if (look == GradientButton::Look::Hot)
            QTest::mouseMove(button, inside);
        if (look == GradientButton::Look::Pressed) {
            QTest::mousePress(button, Qt::LeftButton, {}, inside);
            heldButton_ = button;
        }
        return button;
    }

    void TearDown() override
    {
        // No mouse button may stay held for the tests after this one, and the
        // pointer leaves: a control that the next test shows in the same
        // place would otherwise start under it.
        if (heldButton_)
            QTest::mouseRelease(heldButton_, Qt::LeftButton, {}, QPoint(37, heldButton_->height() / 2));
        if (host_->isVisible())
            QTest::mouseMove(host_.get(), kFarAway);
    }

    const QPoint kFarAway{390, 190};
    std::unique_ptr<QWidget> host_;
    GradientButton* heldButton_ = nullptr;
};
