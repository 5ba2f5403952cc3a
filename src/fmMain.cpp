/*
 * Builds the main window with its title and a fixed 715 by 535 size.
 */
#include "fmMain.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vantrel 1.0"));
    setFixedSize(715, 535);
}
