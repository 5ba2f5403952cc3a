// Where the platform's libraries have no log of their own to listen to, Qt
// reports every lost display itself.

#include "platform/LibraryDisplayLoss.h"

namespace vantrel {

void OnLibraryDisplayLoss(void (*)()) {}

}  // namespace vantrel
