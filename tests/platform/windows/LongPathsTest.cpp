// Paths as the wide calls take them.

#include "platform/values/windows/LongPaths.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace vantrel;

namespace {

TEST(LongPathsTest, PathsGetThePrefixAndBackslashes)
{
    const struct {
        const wchar_t* given;
        const wchar_t* expected;
    } kPaths[] = {
        {L"C:\\Users\\anna\\Vantrel.dat", L"\\\\?\\C:\\Users\\anna\\Vantrel.dat"},
        {L"C:/Users/anna/./x/../Vantrel.dat", L"\\\\?\\C:\\Users\\anna\\Vantrel.dat"},
        {L"\\\\server\\share\\Vantrel.dat", L"\\\\?\\UNC\\server\\share\\Vantrel.dat"},
        {L"\\\\?\\C:\\already\\there", L"\\\\?\\C:\\already\\there"},
        {L"C:\\Пользователи\\用户\\Vantrel.dat", L"\\\\?\\C:\\Пользователи\\用户\\Vantrel.dat"},
    };
    for (const auto& row : kPaths)
        EXPECT_EQ(SystemPath(row.given), std::wstring(row.expected));
}

TEST(LongPathsTest, TheUserIsToldThePathWithoutThePrefix)
{
    EXPECT_EQ(PathWords(L"\\\\?\\C:\\Пользователи\\Vantrel.dat"), "C:\\Пользователи\\Vantrel.dat");
    EXPECT_EQ(PathWords(L"\\\\?\\UNC\\server\\share\\Vantrel.dat"), "\\\\server\\share\\Vantrel.dat");
}

TEST(LongPathsTest, SystemWordsAreText)
{
    EXPECT_FALSE(SystemWords(ERROR_SHARING_VIOLATION).empty());
    // The system's message text must not end with a line break.
    EXPECT_NE(SystemWords(ERROR_SHARING_VIOLATION).back(), '\n');
}

}  // namespace
