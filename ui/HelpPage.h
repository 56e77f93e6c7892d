#pragma once
// The help page shipped beside the program.

#include "framework/CString.h"

// Its path for a program file: the program's folder and "Tarnel.html",
// whatever the program file is called.
CString HelpPagePathFor(const char* programPath);

// Its path for the running program.
CString HelpPagePath();
