/*
 * Titles the About window; ShowModal returns 1 without showing anything.
 */
#include "fmAbout.h"

TfmAbout::TfmAbout(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("About Vantrel"));
}

int TfmAbout::ShowModal()
{
    return 1;
}
