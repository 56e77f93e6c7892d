#pragma once
// Helpers shared by the test programs.

#include "framework/CString.h"

#include <windows.h>

#include <string>
#include <vector>

namespace test {

// A fresh folder under the temporary folder (or under parent), removed with
// all it holds.
class TempDir {
public:
    explicit TempDir(const char* parent = nullptr);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const CString& Path() const { return m_path; }       // no final backslash
    CString operator/(const char* name) const { return m_path + "\\" + name; }
    // The same in UTF-16, for names the code page cannot hold.
    std::wstring WidePath() const;
    std::wstring operator/(const wchar_t* name) const { return WidePath() + L"\\" + name; }

private:
    CString m_path;
};

void WriteBytes(const char* path, const std::string& bytes);
std::string ReadBytes(const char* path);  // "" when missing
bool Exists(const char* path);
void MakeDir(const char* path);
void RemoveTree(const char* path);
// The same for any name.
void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void MakeDir(const std::wstring& path);
void RemoveTree(const std::wstring& path);

// Every message box of the process while a test runs comes here.
struct MessageBoxCall {
    HWND owner;
    std::string text;     // in the code page, '?' for what it lacks
    std::string caption;
    std::wstring wtext;   // exactly as shown
    std::wstring wcaption;
    UINT type;
    // The owner's top-level window as the box found it.
    bool ownerRootVisible;
    std::string ownerRootTitle;
};
std::vector<MessageBoxCall>& MessageBoxes();
// Answer given to the next boxes (IDOK unless set).
void SetMessageBoxAnswer(int answer);
// The next box, once recorded, throws std::bad_alloc into whoever showed it:
// a fault injected into a handler.
void ThrowFromNextMessageBox();
// The next box stays up, its loop running, until the code that showed it
// takes it away again (FwEndMessageBox) or timeoutMs pass; it then gives what
// it was ended with (or the answer set). Ended() tells whether it was.
void HoldNextMessageBox(DWORD timeoutMs = 10000);
bool HeldBoxWasEnded();

// Write faults of the file classes (framework/WriteSeam.h): after
// afterBytes more bytes have been written, the next `failures` writes fail
// with ERROR_DISK_FULL (the one that crosses the limit writes its part
// first, as on a full disk); later writes succeed again.
void FailWrites(long long afterBytes, int failures = 1);
void ResetWriteFaults();

// Every shell execution of the process (framework/ShellExecute.h) comes here
// and opens nothing; the answer is a success value.
struct ShellExecuteCall {
    HWND owner;
    std::string verb;  // "" for none
    bool hasVerb;
    std::string file;
    std::string parameters;
    std::string directory;
    int show;
    std::wstring wfile;  // the file of a wide call (file is then empty)
};
std::vector<ShellExecuteCall>& ShellExecutes();
// Result of the next shell executions (42, a success, unless set).
void SetShellExecuteAnswer(INT_PTR answer);

// Every change of the notification-area icon (framework/NotifyIcon.h) comes
// here and shows nothing; each succeeds.
struct NotifyIconCall {
    DWORD message;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
    HWND window;
    UINT id;
    UINT flags;
    UINT callbackMessage;
    std::string tip;  // when flags hold NIF_TIP
    int iconWidth;    // when flags hold NIF_ICON: the picture's width in pixels
};
std::vector<NotifyIconCall>& NotifyIcons();

// Every change of a taskbar button's progress (ui/TaskbarProgress.h) comes
// here: the window and the permille, -1 when taken off.
struct TaskbarCall {
    HWND window;
    int permille;
};
std::vector<TaskbarCall>& TaskbarCalls();

// Every call of the classic help engine (framework/WinHelp.h) comes here and
// starts nothing.
struct WinHelpCall {
    HWND owner;
    std::string file;
    UINT command;
    ULONG_PTR data;
};
std::vector<WinHelpCall>& WinHelps();
// Result of the next help calls (TRUE unless set).
void SetWinHelpAnswer(BOOL answer);

// The text of menu item id (searched in submenus too), in the code page.
// The width of an icon in pixels; 0 for no icon.
int IconWidth(HICON icon);
std::string MenuText(HMENU menu, UINT id);
// The random bytes of the program (pack/PasswordGenerator.h): from a
// generator seeded with seed (not 0), the same bytes for the same seed; with
// 0, the system's. FailRandom makes the next requests fail, until the next
// seed.
void SeedRandom(unsigned long long seed);
void FailRandom();

// A CP932 literal printed readably in failure messages (as UTF-8).
std::string Utf8(const std::string& cp932);
std::string Utf8(const std::wstring& wide);
// Wide text in the code page, '?' for what it lacks (as the boxes record it).
std::string Ansi(const std::wstring& wide);

} // namespace test
