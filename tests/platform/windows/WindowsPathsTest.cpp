// The paths the Windows store starts from.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "platform/values/StoreContract.h"

using namespace vantrel;

namespace {

TEST(WindowsPathsTest, TheValuesFileIsTheProgramsNameWithDat)
{
    const struct {
        const wchar_t* program;
        const wchar_t* values;
    } kPaths[] = {
        {L"C:\\Program Files\\Vantrel\\Vantrel.exe", L"C:\\Program Files\\Vantrel\\Vantrel.dat"},
        {L"D:\\Пользователь\\用户\\Vantrel.exe", L"D:\\Пользователь\\用户\\Vantrel.dat"},
        {L"C:\\v1.0\\Vantrel", L"C:\\v1.0\\Vantrel.dat"},
        {L"\\\\?\\C:\\long\\Vantrel.exe", L"\\\\?\\C:\\long\\Vantrel.dat"},
    };
    for (const auto& row : kPaths)
        EXPECT_EQ(ValuesFilePathFor(row.program).native(), std::wstring(row.values));
}

TEST(WindowsPathsTest, TheRunningProgramIsThisTest)
{
    // The expected file name is the test executable's own name. If the test target is renamed,
    // this test breaks.
    const std::filesystem::path program = RunningExecutablePath();
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(program.filename(), std::filesystem::path(L"values_windows_tests.exe"));
}

// The roaming folder, which follows the user from machine to machine, not
// the local one.
TEST(WindowsPathsTest, TheDataFolderIsVantrelInTheRoamingApplicationData)
{
    // APPDATA must be set in the environment the test runs in. Otherwise the test stops here.
    const wchar_t* roaming = _wgetenv(L"APPDATA");
    ASSERT_TRUE(roaming);
    EXPECT_EQ(UserDataFolderPath(), std::filesystem::path(roaming) / L"Vantrel");
}

}  // namespace
