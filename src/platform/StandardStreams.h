#pragma once

// The standard descriptors the program starts with.

namespace vantrel {

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is
// closed: a launcher may start the program without them, and the next file
// or connection opened would take the number, so that Qt's warnings would
// be written into the display connection. A write to a stream whose reader
// has gone (a closed pipe) fails instead of ending the program, while the
// programs it starts get the default for that back. Call first, before Qt
// starts.
void OpenMissingStandardStreams();

}  // namespace vantrel
