/*
 * Points the current user's Desktop shell folder value at a test folder while the object lives,
 * then restores the old value with its type, or deletes the value if none was there.
 */
#include "tests/support/DesktopAt.h"

#include <cwchar>

namespace test {

DesktopAt::DesktopAt(const std::wstring& folder)
{
    if (folder.empty()) return;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                  KEY_READ | KEY_WRITE, &m_key);
    DWORD size = sizeof m_old;
    m_had = RegQueryValueExW(m_key, L"Desktop", nullptr, &m_type, reinterpret_cast<BYTE*>(m_old), &size) == ERROR_SUCCESS;
    RegSetValueExW(m_key, L"Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

DesktopAt::~DesktopAt()
{
    // m_key stays null when the folder was empty, so there is nothing to put back.
    if (!m_key) return;
    if (m_had)
        RegSetValueExW(m_key, L"Desktop", 0, m_type, reinterpret_cast<const BYTE*>(m_old),
                       static_cast<DWORD>((std::wcslen(m_old) + 1) * sizeof(wchar_t)));
    else
        RegDeleteValueW(m_key, L"Desktop");
    RegCloseKey(m_key);
}

} // namespace test
