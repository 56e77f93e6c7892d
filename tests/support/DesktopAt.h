#pragma once
// The user's desktop moved to a folder of the test's (the shell's known
// folder, through the user's shell folders in the registry) while it lives.

#include <windows.h>

#include <string>

namespace test {

class DesktopAt {
public:
    // An empty folder leaves the desktop where it is.
    explicit DesktopAt(const std::wstring& folder);
    ~DesktopAt();
    DesktopAt(const DesktopAt&) = delete;
    DesktopAt& operator=(const DesktopAt&) = delete;

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    DWORD m_type = REG_EXPAND_SZ;
    wchar_t m_old[MAX_PATH] = {};
};

} // namespace test
