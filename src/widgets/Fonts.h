#pragma once

#include <QFont>
#include <QString>

namespace vantrel {

// The three families the windows are drawn in: Tahoma, Arial and Comic Sans
// MS as the layouts know them. Each is a face bundled with the program (a
// free Tahoma, Liberation Sans with Arial's metrics, Comic Neue) under a
// family name of its own, which no desktop font has: the window looks the
// same on every machine, whatever fonts of those names a desktop carries.
inline const QString kTahoma = QStringLiteral("Vantrel Tahoma");
inline const QString kArial = QStringLiteral("Vantrel Arial");
inline const QString kComicSans = QStringLiteral("Vantrel Comic");

// Makes Tahoma 11 the default font of every widget. Call once after the
// bundled faces are registered (platform/BundledFaces.h).
void SetDefaultWindowFont();

// A font whose characters (the em height, without internal leading) are
// pixelHeight device-independent pixels high.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

}  // namespace vantrel
