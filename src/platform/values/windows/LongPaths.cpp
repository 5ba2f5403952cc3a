/*
 * Converts paths to the long-path form that the wide Win32 calls take, turns such paths back into
 * UTF-8 for messages, and renders system error codes as UTF-8 text.
 */
#include "platform/values/windows/LongPaths.h"

#include <algorithm>

#include <windows.h>

namespace vantrel {

namespace {

constexpr std::wstring_view kPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

// Two passes: the first asks only for the UTF-8 length, and the second fills a string of exactly
// that size.
std::string Utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::wstring SystemPath(const std::filesystem::path& path)
{
    std::wstring text = path.native();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    if (text.starts_with(kPrefix) || text.starts_with(kDevicePrefix))
        return text;
    // The prefix turns off the system's own tidying of the path, so "." and
    // ".." are resolved first; the wide call takes paths of any length.
    DWORD size = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return text;
    std::wstring full(size, L'\0');
    size = ::GetFullPathNameW(text.c_str(), size, full.data(), nullptr);
    // The first call's size includes the terminator and the second's does not, so a result not
    // below the buffer size means the path did not fit; then the path is returned as given.
    if (size == 0 || size >= full.size())
        return text;
    full.resize(size);
    // Example: \\server\share\a becomes \\?\UNC\server\share\a, with the two leading backslashes
    // replaced by the UNC prefix.
    if (full.starts_with(L"\\\\"))
        return std::wstring(kPrefix) + L"UNC\\" + full.substr(2);
    return std::wstring(kPrefix) + full;
}

std::string PathWords(const std::filesystem::path& path)
{
    std::wstring_view text = path.native();
    // That prefix is eight characters long; dropping it and putting back two backslashes restores
    // \\server\share.
    if (text.starts_with(std::wstring_view(L"\\\\?\\UNC\\")))
        return "\\\\" + Utf8(text.substr(8));
    if (text.starts_with(kPrefix))
        text.remove_prefix(kPrefix.size());
    return Utf8(text);
}

std::string SystemWords(unsigned long error)
{
    wchar_t* words = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring_view text(words ? words : L"", length);
    // Trailing line breaks and periods are trimmed; if no text is left, the message is "error"
    // followed by the number.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
        text.remove_suffix(1);
    std::string utf8 = text.empty() ? "error " + std::to_string(error) : Utf8(text);
    ::LocalFree(words);
    return utf8;
}

}  // namespace vantrel
