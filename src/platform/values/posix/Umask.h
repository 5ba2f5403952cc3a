#pragma once

// The umask the program started with, which decides the mode of the files
// it makes (CreatedFileMode).

#include <sys/types.h>

namespace vantrel {

// Read once, before the main routine, when no other thread can be making a
// file: the kernel tells it where it can (UmaskFromKernel); elsewhere umask()
// can only be read by setting it, and it is set back at once.
mode_t UmaskAtStart();

}  // namespace vantrel
