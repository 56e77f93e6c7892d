#pragma once
// Every window of the program, opened one at a time as the program opens it,
// for the tests that measure them at each DPI.

#include "framework/CDialog.h"

#include <functional>
#include <vector>

namespace test {

// The DPIs Windows offers at 100, 125, 150 and 200 %.
constexpr UINT kDpis[] = {96, 120, 144, 192};

// Opens the main window and the command-line dialog (each with every note
// its password field may show), the progress window (with its widest
// figures), the about box, the add-password dialog and the options window,
// modeless, and hands each to check with its name; closes it after.
void ForEachWindow(const std::function<void(const char* name, CDialog& dialog)>& check);
// The template a window of ForEachWindow is made from.
UINT TemplateOf(const char* name);
// The controls of dialog, in the order of its template.
std::vector<HWND> Children(HWND dialog);

} // namespace test
