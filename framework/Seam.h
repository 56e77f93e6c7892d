#pragma once
// A seam: a test program exports a function of this name to stand in for a
// system call; the shipped program exports none, so the system call runs.

#include <windows.h>

// The stand-in the running program exports under name, or null.
template <class Fn>
Fn FwSeam(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), name)));
}
