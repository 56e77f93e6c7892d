#pragma once
// A module's own file name, whatever its length and characters.

#include <windows.h>

#include <string>

// The full path of module (null: the program itself).
std::wstring FwModulePath(HMODULE module);
