#pragma once

// The bytes at the start of an open file, read and written whole through
// the interruptions of a process signal.

#include <cstddef>

#include <sys/types.h>

namespace vantrel {

// Reads from the start until `size` bytes or the end of the file; -1 when a
// read fails.
ssize_t ReadFromStart(int fd, unsigned char* data, std::size_t size);

// Writes from the start of the file; returns how many bytes went in before
// a write failed (a full disk, a file-size limit).
std::size_t WriteFromStart(int fd, const unsigned char* data, std::size_t size);

}  // namespace vantrel
