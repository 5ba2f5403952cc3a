// The paths the store starts from on Windows: the running program's, as the
// system knows it, and the user's roaming application data folder, which
// follows the user from machine to machine.

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "core/ValuesPlace.h"
#include "platform/values/StoreContract.h"

namespace vantrel {

std::filesystem::path RunningExecutablePath()
{
    // The buffer grows until the whole path fits, past 260 characters too.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable)
{
    // UTF-8 keeps every separator and dot a single byte of its own.
    const std::u8string text = executable.u8string();
    const std::string values = ValuesFilePath(std::string(text.begin(), text.end()));
    return std::filesystem::path(std::u8string(values.begin(), values.end()));
}

std::filesystem::path UserDataFolderPath()
{
    wchar_t* roaming = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming) == S_OK && roaming
        && *roaming)
        folder = std::filesystem::path(roaming) / kDataFolderName;
    ::CoTaskMemFree(roaming);
    return folder;
}

}  // namespace vantrel
