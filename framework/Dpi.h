#pragma once
// The resolution a window is drawn at, and what depends on it. Windows 10
// gives each window its own (a window on a 150 % monitor at 144 DPI); the
// calls for that exist only there and are looked up when first used, so that
// Windows 7 and 8 run the same program with the system's one DPI.

#include <windows.h>

namespace fw {

// The DPI the system draws unscaled programs at (96 at 100 %).
constexpr UINT kDefaultDpi = 96;

// The DPI of the screen as a whole (the system DPI).
UINT SystemDpi();
// The DPI hwnd is drawn at: its own on Windows 10 1607 and later, its
// monitor's on 8.1, the system's before.
UINT WindowDpi(HWND hwnd);
// GetSystemMetrics at dpi: the system's own answer where it has one, else its
// answer at the system DPI scaled to dpi.
int MetricForDpi(int index, UINT dpi);
// An icon of module's resources at size x size pixels, taken from the nearest
// larger image rather than blown up from a smaller one where the system can
// (Vista's LoadIconWithScaleDown); null when there is none. The caller
// destroys it.
HICON LoadIconOfSize(HINSTANCE module, UINT id, int size);
// Tells Windows 10 1703 and later not to lay dialog out again by itself on a
// DPI change: the dialog does it (and where the call does not exist, nothing
// else would).
void KeepDialogDpiLayout(HWND dialog);

} // namespace fw
