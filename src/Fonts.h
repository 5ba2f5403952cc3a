#pragma once

// Registers the bundled faces and maps the family names the windows ask for
// (Tahoma, Arial, Comic Sans MS) to them, so the look does not depend on the
// fonts a desktop happens to have. Call once after the application object
// exists.
void LoadApplicationFonts();
