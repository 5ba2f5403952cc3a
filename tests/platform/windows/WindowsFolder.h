#pragma once

// A fresh folder of the test's own under the system's temporary folder, and
// the owners and access lists the tests give what they make in it, written
// in the system's own notation (SDDL): "D:P(A;;FA;;;<user>)(A;;FW;;;WD)".

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ValuesFile.h"
#include "platform/values/windows/LongPaths.h"
#include "platform/values/windows/Rights.h"

namespace testing_support {

// The running user's SID as text ("S-1-5-21-...").
inline std::wstring UserSid()
{
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    wchar_t* text = nullptr;
    ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
    std::wstring sid = text ? text : L"";
    ::LocalFree(text);
    return sid;
}

// "<user>" in the text stands for the running user's SID.
inline std::wstring WithUser(std::wstring sddl)
{
    const std::wstring user = UserSid();
    for (std::size_t at = sddl.find(L"<user>"); at != std::wstring::npos; at = sddl.find(L"<user>", at))
        sddl.replace(at, 6, user);
    return sddl;
}

// A descriptor made from the text, freed at the end.
class Descriptor {
public:
    explicit Descriptor(const std::wstring& sddl)
    {
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(WithUser(sddl).c_str(), SDDL_REVISION_1,
                                                                    &descriptor_, nullptr))
            descriptor_ = nullptr;
    }
    ~Descriptor() { ::LocalFree(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    PSECURITY_DESCRIPTOR get() const { return descriptor_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Gives the entry the owner ("O:") and the access list ("D:") of the text;
// what the text leaves out stays. Returns the system's error, 0 for none.
inline DWORD SetSecurity(const std::filesystem::path& path, const std::wstring& sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(WithUser(sddl).c_str(), SDDL_REVISION_1, &descriptor,
                                                                nullptr))
        return ::GetLastError();
    PSID owner = nullptr;
    ACL* list = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    ::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
    ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    SECURITY_INFORMATION what = 0;
    if (owner)
        what |= OWNER_SECURITY_INFORMATION;
    if (present)
        what |= DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    std::wstring name = vantrel::SystemPath(path);
    const DWORD error = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, what, owner, nullptr, list, nullptr);
    ::LocalFree(descriptor);
    return error;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(std::filesystem::path(vantrel::SystemPath(path)), std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(std::filesystem::path(vantrel::SystemPath(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline std::string RecordBytes(const vantrel::Prices& prices)
{
    const vantrel::ValuesRecord record = vantrel::EncodeValues(prices);
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// The names in a folder, "." and ".." left out, through the wide calls,
// which take paths of any length.
inline std::vector<std::wstring> Names(const std::filesystem::path& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((vantrel::SystemPath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// Removes the folder and all it holds, whatever the length of their paths,
// and whatever rights a test left them: the user takes them back as owner.
inline void RemoveAll(const std::filesystem::path& path)
{
    SetSecurity(path, L"O:<user>D:(A;;FA;;;<user>)");
    ::SetFileAttributesW(vantrel::SystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    for (const std::wstring& name : Names(path))
        RemoveAll(path / name);
    ::RemoveDirectoryW(vantrel::SystemPath(path).c_str()) || ::DeleteFileW(vantrel::SystemPath(path).c_str());
}

// Gives the entry the owner and access list of the text, or skips the test
// where the file system does not keep them as given: Wine keeps a POSIX
// mode alone, always the user's, so those cases need a real Windows.
#define VANTREL_SET_SECURITY_OR_SKIP(path, sddl)                                                                      \
    do {                                                                                                              \
        ASSERT_EQ(testing_support::SetSecurity(path, sddl), 0u);                                                      \
        const testing_support::Descriptor wanted(sddl);                                                               \
        const vantrel::EntryRights given = vantrel::RightsInDescriptor(wanted.get()), kept = vantrel::RightsOf(path); \
        if (given.owner != kept.owner || given.othersMayWrite != kept.othersMayWrite)                                 \
            GTEST_SKIP() << "this file system does not keep the owner and access list given";                         \
    } while (false)

class WindowsFolder : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temporary[MAX_PATH + 1] = {};
        ASSERT_NE(::GetTempPathW(MAX_PATH + 1, temporary), 0u);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("vantrel-") + test->test_suite_name() + "-" + test->name();
        std::wstring wide(name.begin(), name.end());
        for (wchar_t& c : wide)
            if (c == L'/')
                c = L'-';
        root_ = std::filesystem::path(temporary) / wide;
        RemoveAll(root_);
        ASSERT_TRUE(::CreateDirectoryW(vantrel::SystemPath(root_).c_str(), nullptr));
    }
    void TearDown() override { RemoveAll(root_); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
