#include "widgets/PriceCell.h"

PriceCell::PriceCell(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFrameStyle(QFrame::Box | QFrame::Sunken);
}
