#pragma once

#include <QFont>
#include <QString>

// The three families the windows are drawn in. Faces for them are bundled
// with the program (Tahoma itself, Liberation Sans for Arial, Comic Neue for
// Comic Sans MS), so that the look does not depend on the fonts a desktop
// happens to have.
inline const QString kTahoma = QStringLiteral("Tahoma");
inline const QString kArial = QStringLiteral("Arial");
inline const QString kComicSans = QStringLiteral("Comic Sans MS");

// Registers the bundled faces. Call once after the application object exists.
void LoadApplicationFonts();

// A font whose characters (the em height, without internal leading) are
// pixelHeight device-independent pixels high.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);
