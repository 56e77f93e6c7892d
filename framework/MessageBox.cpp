/*
 * Routes every message box through FwMessageBox. It fills a missing caption with the module's base
 * name, then hands the box to an exported FwMessageBoxHookW when the program has one, else to
 * MessageBoxW. The ANSI overload widens its texts and calls the wide one. FwEndMessageBox finds a
 * pending box among the thread's windows and posts it a button click.
 */
#include "framework/MessageBox.h"

#include "framework/AnsiText.h"
#include "framework/CWnd.h"
#include "framework/ModulePath.h"
#include "framework/Seam.h"

#include <cwchar>
#include <string>

// __ImageBase is the linker-provided start of the module this code is linked into, so the title
// names that module and not necessarily the process.
extern "C" IMAGE_DOS_HEADER __ImageBase;

const wchar_t* ModuleTitleW()
{
    static const std::wstring title = [] {
        const std::wstring path = FwModulePath(reinterpret_cast<HMODULE>(&__ImageBase));
        // With no '\' in the path, rfind gives npos and npos + 1 wraps to 0, which keeps the whole
        // name.
        std::wstring name = path.substr(path.rfind(L'\\') + 1);
        const size_t dot = name.rfind(L'.');
        return dot == std::wstring::npos ? name : name.substr(0, dot);
    }();
    return title.c_str();
}

const char* ModuleTitle()
{
    // The title in the code page; a name it cannot hold shows its '?'.
    static const CString title = [] {
        CString text;
        fw::ToAnsiExact(ModuleTitleW(), text);
        return text;
    }();
    return title;
}

int FwMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (!caption) caption = ModuleTitleW();
    auto hook = FwSeam<FwMessageBoxHookWFn>("FwMessageBoxHookW");
    if (hook) return hook(owner, text ? text : L"", caption, type);
    return MessageBoxW(owner, text ? text : L"", caption, type);
}

int FwMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    const std::wstring wideCaption = caption ? fw::Wide(caption) : std::wstring();
    return FwMessageBox(owner, fw::Wide(text).c_str(), caption ? wideCaption.c_str() : nullptr, type);
}

namespace {

struct BoxSearch {
    HWND owner;
    HWND box;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<BoxSearch*>(data);
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    // A dialog window owned by owner that no object of ours drives.
    if (wcscmp(cls, L"#32770") == 0 && GetWindow(hwnd, GW_OWNER) == search->owner && !CWnd::FromHandlePermanent(hwnd)) {
        search->box = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void FwEndMessageBox(HWND owner, int result)
{
    using HookFn = void (*)(HWND, int);
    if (auto hook = FwSeam<HookFn>("FwEndMessageBoxHook")) {
        hook(owner, result);
        return;
    }
    BoxSearch search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&search));
    // Posting WM_COMMAND with result as the control ID ends the dialog as if that button had been
    // pressed.
    if (search.box) PostMessageW(search.box, WM_COMMAND, MAKEWPARAM(result, BN_CLICKED), 0);
}

int AfxMessageBox(const char* text, UINT type)
{
    HWND owner = GetActiveWindow();
    return FwMessageBox(owner, text, nullptr, type);
}
