/*
 * Titles the Help window; ShowModal returns 1 without showing anything.
 */
#include "fmHelp.h"

TfmHelp::TfmHelp(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vantrel Help"));
}

int TfmHelp::ShowModal()
{
    return 1;
}
