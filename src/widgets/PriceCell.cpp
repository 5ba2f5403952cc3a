#include "widgets/PriceCell.h"

#include "Fonts.h"

PriceCell::PriceCell(QWidget* parent) : QLabel(parent)
{
    // A cell shows whatever text it holds, markup included, never rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Box + Sunken with 1-pixel lines is the etched groove: a sunken outer
    // ring and a raised inner one, in the palette's shadow and light colours.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    // A framed label otherwise indents its text by half an "x" from the
    // aligned edge, here the top; the text belongs right under the frame.
    setIndent(0);
    setFont(PixelFont(kTahoma, 16, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}
