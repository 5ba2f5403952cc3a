#include "Fonts.h"

void LoadApplicationFonts() {}
