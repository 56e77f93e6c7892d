#pragma once
// The program's application object pointed at a test INI file, with the help
// engine replaced by a record of the calls (or, with RealHelp, the real help
// routing between a classic file and a page, both in a test folder).

#include "app/MainApp.h"
#include "framework/IniFile.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

class TestApp : public CMainApp {
public:
    explicit TestApp(const char* ini)
    {
        SetUp(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL);
        free(const_cast<char*>(m_pszProfileName));
        m_pszProfileName = _strdup(ini);
    }
    void WinHelp(DWORD_PTR data, UINT command) override
    {
        if (m_realHelp)
            CMainApp::WinHelp(data, command);
        else
            helps.emplace_back(data, command);
    }
    void RealHelp(const char* classicPath, const char* pagePath)
    {
        m_realHelp = true;
        free(const_cast<char*>(m_pszHelpFilePath));
        m_pszHelpFilePath = _strdup(classicPath);
        free(const_cast<char*>(m_pszHelpPagePath));
        m_pszHelpPagePath = _strdup(pagePath);
    }

    int Saved(const char* key) const { return ini::ReadInt(m_pszProfileName, "Main", key, -12345); }
    CString SavedText(const char* key) const { return ini::ReadString(m_pszProfileName, "Main", key, "<missing>"); }

    std::vector<std::pair<DWORD_PTR, UINT>> helps;

private:
    bool m_realHelp = false;
};
