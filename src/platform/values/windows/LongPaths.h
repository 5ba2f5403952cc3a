#pragma once

// Paths as the wide Win32 calls take them: absolute, with backslashes, and
// with the "\\?\" prefix, which lifts the old limit of 260 characters (a
// deep folder, a long user name) without any setting of the machine's.

#include <filesystem>
#include <string>

namespace vantrel {

// "\\?\C:\..." for a drive's path, "\\?\UNC\server\share\..." for a share's;
// a path that already has a prefix stays as it is.
std::wstring SystemPath(const std::filesystem::path& path);

// The path as the user is told it: UTF-8, without the prefix.
std::string PathWords(const std::filesystem::path& path);

// The system's own words for an error code, in UTF-8.
std::string SystemWords(unsigned long error);

}  // namespace vantrel
