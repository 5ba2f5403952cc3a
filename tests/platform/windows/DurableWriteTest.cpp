// The save's writes: the old file stays whole until the new one is on the
// disk, another program's hold is waited for and then told, and no new file
// is left behind.

#include "platform/values/windows/DurableWrite.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "WindowsFolder.h"

using namespace vantrel;
using testing_support::Names;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Fixture over the per-test folder from WindowsFolder. It adds three helpers: one reads a file's
// access list as text, one views a string as bytes, and one holds a file open so that no one else
// can open it.
class DurableWriteTest : public testing_support::WindowsFolder {
protected:
    // The file's access list in the system's notation.
    std::wstring AccessList(const std::filesystem::path& file)
    {
        // GetNamedSecurityInfoW allocates the descriptor, and LocalFree releases it below. If the
        // call fails, an empty string is returned, so a caller's find for an entry returns npos
        // and does not crash.
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        std::wstring name = SystemPath(file);
        if (::GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                    nullptr, &descriptor)
            != ERROR_SUCCESS)
            return {};
        // The string form is allocated too and is freed with LocalFree. If the conversion fails it
        // stays null, and the result is then empty.
        wchar_t* text = nullptr;
        ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                               &text, nullptr);
        const std::wstring sddl = text ? text : L"";
        ::LocalFree(text);
        ::LocalFree(descriptor);
        return sddl;
    }
    // Views the string's characters as unsigned bytes without copying them. The span is only valid
    // while the string lives. A temporary such as bytes("new prices") lasts until the end of the
    // full expression, which includes the write call it is passed to.
    std::span<const unsigned char> bytes(const std::string& text)
    {
        return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
    }
    // Another program's open of the file that lets no one else in.
    HANDLE hold(const std::filesystem::path& file)
    {
        // A share mode of 0 makes any other open of the file fail while this handle is open. The
        // handle must be closed with CloseHandle.
        return ::CreateFileW(SystemPath(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
};

// Covers all four combinations of where the new file's rights come from and whether an old file
// exists. Names() must then list only the one file, so no temporary file from the write may
// remain.
TEST_F(DurableWriteTest, NewFileTakesTheOldOnesPlaceAndLeavesNothingBehind)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    for (const NewFileRights rights : {NewFileRights::FromFolder, NewFileRights::FromOldFile}) {
        for (const bool present : {false, true}) {
            std::error_code error;
            // The error_code overload keeps a missing file on the first pass from throwing.
            std::filesystem::remove(SystemPath(file), error);
            if (present)
                WriteBytes(file, std::string(100, 'o'));
            const WriteResult result = WriteThroughNewFile(file, bytes("new prices"), rights);
            EXPECT_EQ(result.outcome, WriteOutcome::Written) << SystemWords(result.error);
            EXPECT_EQ(ReadBytes(file), "new prices");
            EXPECT_EQ(Names(root()), std::vector<std::wstring>{L"Vantrel.dat"});
        }
    }
}

// One hold is kept open across both rights modes. The old bytes and the folder listing are checked
// only after it is closed.
TEST_F(DurableWriteTest, AHeldFileIsToldBusyAndKeepsItsBytes)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    WriteBytes(file, "old prices");
    const HANDLE held = hold(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (const NewFileRights rights : {NewFileRights::FromFolder, NewFileRights::FromOldFile}) {
        int waits = 0;
        // The callback gets the attempt number and returns whether to wait and try again.
        // Returning false once the attempt reaches 3 ends the waiting, and the test expects 3 to
        // be the last attempt seen.
        const WriteResult result = WriteThroughNewFile(file, bytes("new prices"), rights, [&](int attempt) {
            waits = attempt;
            return attempt < 3;
        });
        // Windows refuses the replace as a sharing violation, Wine as denied.
        EXPECT_TRUE(result.outcome == WriteOutcome::Busy || result.outcome == WriteOutcome::NotReplaced)
            << SystemWords(result.error);
        EXPECT_EQ(waits, 3);
        // The failing result must carry an error code that the system can put into words.
        EXPECT_FALSE(SystemWords(result.error).empty());
    }
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(file), "old prices");
    EXPECT_EQ(Names(root()), std::vector<std::wstring>{L"Vantrel.dat"});
}

// The callback closes the hold the first time it is called and asks for another try. The retry is
// then expected to succeed.
TEST_F(DurableWriteTest, AHoldLetGoDuringTheWaitLetsTheSaveThrough)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    WriteBytes(file, "old prices");
    HANDLE held = hold(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WriteResult result = WriteThroughNewFile(file, bytes("new prices"), NewFileRights::FromOldFile, [&](int) {
        ::CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        return true;
    });
    EXPECT_EQ(result.outcome, WriteOutcome::Written) << SystemWords(result.error);
    // The handle only becomes INVALID_HANDLE_VALUE inside the callback. This check therefore
    // proves that at least one wait happened.
    EXPECT_EQ(held, INVALID_HANDLE_VALUE) << "the first try was refused, as the hold should make it";
    EXPECT_EQ(ReadBytes(file), "new prices");
}

// A 100-byte file overwritten with the 10 bytes of "new prices" must read back as exactly those 10
// bytes. CreateInPlace on a name that already exists returns NoNewFile and leaves "first"
// untouched.
TEST_F(DurableWriteTest, InPlaceWritesCutTheFileToTheRecord)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    WriteBytes(file, std::string(100, 'o'));
    EXPECT_EQ(OverwriteInPlace(file, bytes("new prices")).outcome, WriteOutcome::Written);
    EXPECT_EQ(ReadBytes(file), "new prices");

    const std::filesystem::path first = root() / L"first.dat";
    EXPECT_EQ(CreateInPlace(first, bytes("first")).outcome, WriteOutcome::Written);
    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(CreateInPlace(first, bytes("again")).outcome, WriteOutcome::NoNewFile);
    EXPECT_EQ(ReadBytes(first), "first");
}

// Each leftover candidate varies one thing: age, size, name pattern or base name. Only the first
// row, an hour old and 80 bytes with a matching suffix, is expected to be removed.
TEST_F(DurableWriteTest, OnlyOldLeftoversOfCutShortSavesAreCleared)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    const struct {
        const wchar_t* name;
        std::int64_t ageSeconds;
        std::size_t size;
        bool cleared;
    } kFiles[] = {
        {L"Vantrel.dat.saving-a1B2c3", 3600, 80, true},
        {L"Vantrel.dat.saving-d4E5f6", 60, 80, false},      // a save still running may own it
        {L"Vantrel.dat.saving-g7H8i9", 3600, 4096, false},  // longer than any record: someone's file
        {L"Vantrel.dat.saving-notours", 3600, 80, false},   // not the pattern
        {L"Other.dat.saving-j1K2l3", 3600, 80, false},      // another file's
    };
    // FILETIME counts 100-nanosecond ticks, so one second is 10,000,000 ticks. For example, 3600
    // seconds moves the time back 36,000,000,000 ticks.
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    for (const auto& row : kFiles) {
        WriteBytes(root() / row.name, std::string(row.size, 'x'));
        // FILE_WRITE_ATTRIBUTES is the only access needed to change the file's times.
        const HANDLE handle = ::CreateFileW(SystemPath(root() / row.name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
        ULARGE_INTEGER time{.LowPart = now.dwLowDateTime, .HighPart = now.dwHighDateTime};
        time.QuadPart -= std::uint64_t(row.ageSeconds) * 10'000'000;
        const FILETIME then{time.LowPart, time.HighPart};
        // Only the last-write time is set. The null arguments leave the creation and access times
        // as they are.
        ASSERT_TRUE(::SetFileTime(handle, nullptr, nullptr, &then));
        ::CloseHandle(handle);
    }
    // A full save must succeed while the leftover files sit beside the target, before
    // ClearLeftovers runs.
    ASSERT_EQ(WriteThroughNewFile(file, bytes("new prices"), NewFileRights::FromFolder).outcome, WriteOutcome::Written);
    ClearLeftovers(file);
    // EXPECT_NE against cleared means a row marked cleared must be gone, and every other row must
    // still exist.
    for (const auto& row : kFiles)
        EXPECT_NE(std::filesystem::exists(SystemPath(root() / row.name)), row.cleared)
            << std::filesystem::path(row.name).string();
}

// Gives the old file a protected list that grants the Users group (BU) read access. It then checks
// that a FromOldFile save keeps that entry on the new file.
TEST_F(DurableWriteTest, ANewFileTakesTheOldOnesListWhereAsked)
{
    const std::filesystem::path file = root() / L"Vantrel.dat";
    WriteBytes(file, "old prices");
    // Shared on purpose with the Users group, who may read it.
    ASSERT_EQ(testing_support::SetSecurity(file, L"O:<user>D:P(A;;FA;;;<user>)(A;;FR;;;BU)"), 0u);
    // The entry for BU is recognized by its closing ";;;BU)" text. If the entry is missing after
    // setting it, the file system did not keep the list, and the test is skipped.
    if (AccessList(file).find(L";;;BU)") == std::wstring::npos)
        GTEST_SKIP() << "this file system keeps no access list of its own (Wine: the POSIX mode)";
    ASSERT_EQ(WriteThroughNewFile(file, bytes("new prices"), NewFileRights::FromOldFile).outcome,
              WriteOutcome::Written);
    EXPECT_NE(AccessList(file).find(L";;;BU)"), std::wstring::npos);
}

}  // namespace
