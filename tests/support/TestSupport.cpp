/*
 * Supplies the test side of the program's seams and a set of file and text helpers. The exported
 * C-named hooks stand in for message boxes, file writes, shell execution, the notification icon,
 * taskbar progress, the help engine and random bytes. Each hook appends a record to a
 * function-local vector and answers from the file-static settings. Tests arm those settings
 * through the Set, Fail, Hold and Seed functions before they trigger the program, and TestMain
 * resets them before each test. TempDir and the read, write and remove helpers go through UTF-16
 * paths, so names that the code page cannot hold still work.
 */
#include "tests/support/TestSupport.h"

#include "framework/AnsiText.h"

#include <new>

#include <gtest/gtest.h>

#include <windows.h>

#include <bcrypt.h>
#include <shellapi.h>

namespace test {

namespace {
// Answer of every box that is not held, and of a held box whose time runs out.
int g_answer = IDOK;
// One-shot: the hook clears it before throwing, so only one box throws.
bool g_throwNext = false;
DWORD g_holdMs = 0;       // the next box is held this long at most; 0: none
// True while a held box's loop runs; FwEndMessageBoxHook clears it, which stops the loop.
bool g_holding = false;
bool g_heldEnded = false;
int g_heldResult = 0;
// FwWriteFileHook counts this down by each write's size.
long long g_writeBudget = -1;  // bytes still allowed before the faults; -1: no fault armed
// Short writes still to give; reaching zero sets the budget back to -1.
int g_writeFailures = 0;
// Cast to HINSTANCE by the shell hooks; ShellExecute treats values above 32 as success.
INT_PTR g_shellAnswer = 42;
BOOL g_winHelpAnswer = TRUE;
// Any other value is the xorshift state, advanced by PackRandomHook and kept between calls.
unsigned long long g_randomState = 0;  // 0: the system's generator
bool g_randomFails = false;
}

// Either branch leaves base ending in a backslash. A process-wide counter gives each folder a new
// suffix, and the loop tries the next number whenever CreateDirectoryA fails, for example when a
// folder with that name is left over.
TempDir::TempDir(const char* parent)
{
    char base[MAX_PATH];
    if (parent)
        lstrcpynA(base, (CString(parent) + "\\").c_str(), MAX_PATH);
    else
        GetTempPathA(MAX_PATH, base);
    static LONG counter = 0;
    for (;;) {
        // For process 1234 and the first folder this gives base followed by "tarnel-test-1234-1".
        m_path.Format("%starnel-test-%lu-%ld", base, GetCurrentProcessId(), InterlockedIncrement(&counter));
        if (CreateDirectoryA(m_path, nullptr)) break;
    }
}

// Removes through the wide path, so entries named outside the code page go too.
TempDir::~TempDir() { RemoveTree(WidePath()); }

namespace {
// The first call measures, including the terminator because of the -1 length; the resize drops
// that terminator. For "abc", n is 4 and the result holds 3 characters. A failed conversion gives
// n = 0 and an empty string.
std::wstring WideOf(const char* ansi)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, &w[0], n);
    w.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return w;
}
} // namespace

std::wstring TempDir::WidePath() const { return WideOf(m_path); }

// CREATE_ALWAYS truncates an existing file. When the file cannot be created, the fatal assertion
// returns from this function.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << Utf8(path);
    DWORD put = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
}

std::string ReadBytes(const std::wstring& path)
{
    // Read and write sharing lets the test read a file that the program still holds open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing file and an empty file both give "".
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeDir(const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); }

// Removes depth-first: the contents go first, then the root. "." and ".." are skipped so the walk
// never re-enters the folder or climbs to its parent.
void RemoveTree(const std::wstring& root)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((root + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name(fd.cFileName);
            if (name == L"." || name == L"..") continue;
            const std::wstring full = root + L"\\" + name;
            // Clears read-only attributes, which would otherwise make the delete or remove fail.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(root.c_str());
}

void WriteBytes(const char* path, const std::string& bytes) { WriteBytes(WideOf(path), bytes); }

std::string ReadBytes(const char* path) { return ReadBytes(WideOf(path)); }

bool Exists(const char* path) { return Exists(WideOf(path)); }

void MakeDir(const char* path) { CreateDirectoryA(path, nullptr); }

void RemoveTree(const char* path) { RemoveTree(WideOf(path)); }

// A function-local static exists from its first use, whatever order statics are set up in.
std::vector<MessageBoxCall>& MessageBoxes()
{
    static std::vector<MessageBoxCall> calls;
    return calls;
}

void SetMessageBoxAnswer(int answer) { g_answer = answer; }

void ThrowFromNextMessageBox() { g_throwNext = true; }

// Arms only the next box; the hook zeroes g_holdMs when it starts holding.
void HoldNextMessageBox(DWORD timeoutMs)
{
    g_holdMs = timeoutMs;
    g_heldEnded = false;
}

bool HeldBoxWasEnded() { return g_heldEnded; }

// With afterBytes 100 and failures 2, a 60-byte write puts 60, leaving 40. The next 60-byte write
// puts only 40. A third write puts 0, and the writes after that put everything again.
void FailWrites(long long afterBytes, int failures)
{
    g_writeBudget = afterBytes;
    g_writeFailures = failures;
}

void ResetWriteFaults() { FailWrites(-1, 0); }

std::vector<ShellExecuteCall>& ShellExecutes()
{
    static std::vector<ShellExecuteCall> calls;
    return calls;
}

void SetShellExecuteAnswer(INT_PTR answer) { g_shellAnswer = answer; }

std::vector<NotifyIconCall>& NotifyIcons()
{
    static std::vector<NotifyIconCall> calls;
    return calls;
}

std::vector<TaskbarCall>& TaskbarCalls()
{
    static std::vector<TaskbarCall> calls;
    return calls;
}

std::vector<WinHelpCall>& WinHelps()
{
    static std::vector<WinHelpCall> calls;
    return calls;
}

void SetWinHelpAnswer(BOOL answer) { g_winHelpAnswer = answer; }

// GetIconInfo creates bitmaps that the caller must delete. The width is read from the colour
// bitmap, or from the mask when the icon has none.
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

std::string MenuText(HMENU menu, UINT id)
{
    // Zeroed, so an id that is not found gives ""; longer texts are cut at 255 bytes.
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// Seeding also lifts FailRandom.
void SeedRandom(unsigned long long seed)
{
    g_randomState = seed;
    g_randomFails = false;
}

void FailRandom() { g_randomFails = true; }

std::string Utf8(const std::wstring& w)
{
    // Passing an explicit length keeps the terminator out of the result; an empty input gives n =
    // 0.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string Ansi(const std::wstring& w)
{
    // WC_NO_BEST_FIT_CHARS turns each character the code page lacks into '?' rather than a
    // look-alike.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string Utf8(const std::string& cp932)
{
    // Decodes with code page 932 whatever the system code page is, then re-encodes as UTF-8.
    const int wn = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(wn), L'\0');
    MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), &w[0], wn);
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), wn, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wn, &out[0], n, nullptr, nullptr);
    return out;
}

} // namespace test

// The box is recorded first, so a test sees it even when the box throws. The root window's title
// and visibility are taken as they are at the moment of the call.
extern "C" __declspec(dllexport) int FwMessageBoxHookW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    char title[256] = {};
    if (root) GetWindowTextA(root, title, sizeof title);
    const std::wstring wtext = text ? text : L"";
    const std::wstring wcaption = caption ? caption : L"";
    test::MessageBoxes().push_back({owner, test::Ansi(wtext), test::Ansi(wcaption), wtext, wcaption, type,
                                    root && IsWindowVisible(root), title});
    if (test::g_throwNext) {
        test::g_throwNext = false;
        throw std::bad_alloc();
    }
    // Pumps the thread's messages like a real modal box, so the owner's windows keep working. The
    // wait of up to 10 ms keeps the loop from spinning, and FwEndMessageBoxHook, called from a
    // handler dispatched here, stops the loop.
    if (test::g_holdMs) {
        // A box that stays up: its own loop runs until it is ended.
        const ULONGLONG until = GetTickCount64() + test::g_holdMs;
        test::g_holdMs = 0;
        test::g_holding = true;
        MSG msg;
        while (test::g_holding && GetTickCount64() < until) {
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
        }
        // Ended gives the result passed to FwEndMessageBoxHook; when the time runs out, the box
        // falls through to g_answer.
        if (!test::g_holding) return test::g_heldResult;
        test::g_holding = false;
    }
    return test::g_answer;
}

extern "C" __declspec(dllexport) void FwEndMessageBoxHook(HWND, int result)
{
    // Has no effect unless a box is being held; the window is ignored.
    if (!test::g_holding) return;
    test::g_holding = false;
    test::g_heldEnded = true;
    test::g_heldResult = result;
}

// Returns how many of size bytes the write may put; fewer than size is a short write.
extern "C" __declspec(dllexport) DWORD FwWriteFileHook(HANDLE, DWORD size)
{
    using test::g_writeBudget;
    using test::g_writeFailures;
    if (g_writeBudget < 0 || g_writeFailures <= 0) return size;
    if (g_writeBudget >= static_cast<long long>(size)) {
        g_writeBudget -= size;
        return size;
    }
    // The budget is below size here, so it fits a DWORD.
    const DWORD allowed = static_cast<DWORD>(g_writeBudget);
    g_writeBudget = 0;
    if (--g_writeFailures == 0) g_writeBudget = -1;
    return allowed;
}

extern "C" __declspec(dllexport) HINSTANCE FwShellExecuteHook(HWND owner, const char* verb, const char* file,
                                                              const char* parameters, const char* directory, int show)
{
    // A null verb is recorded as "" with hasVerb false, which tells it apart from an empty verb.
    test::ShellExecutes().push_back({owner, verb ? verb : "", verb != nullptr, file ? file : "",
                                     parameters ? parameters : "", directory ? directory : "", show, std::wstring()});
    return reinterpret_cast<HINSTANCE>(test::g_shellAnswer);
}

extern "C" __declspec(dllexport) HINSTANCE FwShellExecuteWHook(HWND owner, const wchar_t* verb, const wchar_t* file,
                                                               const wchar_t*, const wchar_t*, int show)
{
    // The verb is recorded as UTF-8 and the file in wfile. The narrow file, the parameters and the
    // directory stay empty.
    test::ShellExecutes().push_back({owner, verb ? fw::ToUtf8(verb) : "", verb != nullptr, "", "", "", show,
                                     file ? file : L""});
    return reinterpret_cast<HINSTANCE>(test::g_shellAnswer);
}

extern "C" __declspec(dllexport) BOOL FwShellNotifyIconHook(DWORD message, const NOTIFYICONDATAA* data)
{
    int width = 0;
    ICONINFO info{};
    // The width is measured as IconWidth does, but only when the flags carry an icon.
    if ((data->uFlags & NIF_ICON) && data->hIcon && GetIconInfo(data->hIcon, &info)) {
        BITMAP bm{};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        width = bm.bmWidth;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    test::NotifyIcons().push_back({message, data->hWnd, data->uID, data->uFlags, data->uCallbackMessage,
                                   data->uFlags & NIF_TIP ? data->szTip : "", width});
    return TRUE;
}

extern "C" __declspec(dllexport) void FwTaskbarProgressHook(HWND window, int permille)
{
    test::TaskbarCalls().push_back({window, permille});
}

extern "C" __declspec(dllexport) BOOL FwWinHelpHook(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    test::WinHelps().push_back({owner, file ? file : "", command, data});
    return test::g_winHelpAnswer;
}

extern "C" __declspec(dllexport) BOOL PackRandomHook(unsigned char* bytes, ULONG count)
{
    if (test::g_randomFails) return FALSE;
    // With no seed, the bytes come from the system generator.
    if (test::g_randomState == 0) return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, count, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
    for (ULONG i = 0; i < count; ++i) {
        // xorshift64*: the same bytes for the same seed.
        unsigned long long& x = test::g_randomState;
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        // Each byte advances the state once, so consecutive requests continue one stream.
        bytes[i] = static_cast<unsigned char>((x * 0x2545F4914F6CDD1Dull) >> 56);
    }
    return TRUE;
}
