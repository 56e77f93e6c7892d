/*
 * Finds the DPI of a window, scaled system metrics and icons of a given size, using newer system
 * calls when they exist and older ones otherwise. Lookup searches only modules already loaded in
 * the process, while shcore.dll is loaded explicitly; each pointer is resolved once, on first use,
 * into a function-local static and kept.
 */
#include "framework/Dpi.h"

namespace {

template <class Fn> Fn Lookup(const char* module, const char* name)
{
    HMODULE h = GetModuleHandleA(module);
    // The cast passes through void* to turn the procedure address into the wanted function-pointer
    // type.
    return h ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
using SetDialogDpiChangeBehaviorFn = BOOL(WINAPI*)(HWND, int, int);

constexpr int kEffectiveDpi = 0;        // MDT_EFFECTIVE_DPI
constexpr int kDialogDisableAll = 1;    // DDC_DISABLE_ALL

// Windows 8.1's per-monitor DPI, from the library that has it there; loaded
// once and kept for the process.
GetDpiForMonitorFn MonitorDpiCall()
{
    static const GetDpiForMonitorFn call = [] {
        HMODULE shcore = LoadLibraryA("shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return call;
}

} // namespace

namespace fw {

UINT SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // Without a screen DC the default 96 is returned.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT WindowDpi(HWND hwnd)
{
    static const auto forWindow = Lookup<GetDpiForWindowFn>("user32.dll", "GetDpiForWindow");
    if (forWindow && hwnd) {
        // A result of 0 falls through to the monitor and then to the system DPI.
        if (const UINT dpi = forWindow(hwnd)) return dpi;
    }
    if (hwnd) {
        if (GetDpiForMonitorFn forMonitor = MonitorDpiCall()) {
            UINT x = 0, y = 0;
            // Only the vertical DPI is used; a failed call or a 0 falls back to the system DPI.
            if (SUCCEEDED(forMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && y)
                return y;
        }
    }
    return SystemDpi();
}

int MetricForDpi(int index, UINT dpi)
{
    static const auto forDpi = Lookup<GetSystemMetricsForDpiFn>("user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, dpi);
    // The system-DPI metric is scaled: 32 at 96 becomes 48 at 144.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

HICON LoadIconOfSize(HINSTANCE module, UINT id, int size)
{
    static const auto scaleDown = Lookup<LoadIconWithScaleDownFn>("comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(module, MAKEINTRESOURCEW(id), size, size, &icon)) && icon) return icon;
    // LoadImageA scales whatever image it picks to size.
    return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void KeepDialogDpiLayout(HWND dialog)
{
    static const auto behaviour = Lookup<SetDialogDpiChangeBehaviorFn>("user32.dll", "SetDialogDpiChangeBehavior");
    // The same flag serves as both mask and value, turning off every automatic DPI change the
    // system would make to this dialog.
    if (behaviour) behaviour(dialog, kDialogDisableAll, kDialogDisableAll);
}

} // namespace fw
