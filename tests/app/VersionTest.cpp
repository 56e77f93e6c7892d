/*
 * Checks the version records of the built program and of Hobrin.dll, both beside the test binary.
 * The program's record must match the numbers in Version.h, and the library's must read 1.1.0.0.
 * FileVersion gives the fixed record as "a.b.c.d", or a word naming the step that failed, so a
 * mismatch shows up readably in the failure message.
 */
#include "res/Version.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

CString Beside(const char* name)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString path(exe);
    // Keeps the test binary's folder through its last backslash and appends name: "C:\b\t.exe"
    // with "x.dll" gives "C:\b\x.dll".
    return path.Left(path.ReverseFind('\\') + 1) + name;
}

std::string FileVersion(const char* path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (!size) return "none";
    std::string block(size, '\0');
    if (!GetFileVersionInfoA(path, 0, size, &block[0])) return "unreadable";
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info) return "no record";
    char text[64];
    wsprintfA(text, "%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
              HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    return text;
}

TEST(VersionTest, BothBinariesCarryTheirVersionRecords)
{
    char program[64];
    wsprintfA(program, "%u.%u.%u.%u", TARNEL_VERSION_MAJOR, TARNEL_VERSION_MINOR, TARNEL_VERSION_PATCH, TARNEL_VERSION_BUILD);
    EXPECT_EQ(FileVersion(Beside("Tarnel.exe")), program);
    // The three-part text plus ".0" equals the four-part version only while the build number is 0.
    EXPECT_EQ(std::string(TARNEL_VERSION_TEXT) + ".0", program);
    EXPECT_EQ(FileVersion(Beside("Hobrin.dll")), "1.1.0.0");
}

} // namespace
