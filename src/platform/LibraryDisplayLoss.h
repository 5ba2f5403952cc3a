#pragma once

// Libraries beside Qt may hold a display connection of their own: GTK does,
// loaded by Qt as the platform theme on GTK desktops. When the display goes,
// such a library may see it first, log it and end the process at once with
// _exit(), past Qt's message handler and every exit hook.

namespace vantrel {

// From now on, `lost` runs whenever a library logs the loss of its display
// connection, before the message goes out, in whichever thread logs it.
// Calls after the first replace the function. Where no such library can
// report, it never runs.
void OnLibraryDisplayLoss(void (*lost)());

}  // namespace vantrel
