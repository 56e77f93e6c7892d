/*
 * Builds the help page's path beside the program's own file.
 */
#include "ui/HelpPage.h"

#include <windows.h>

CString HelpPagePathFor(const char* programPath)
{
    const CString path(programPath);
    // Everything up to and including the last backslash is kept, so C:\Apps\x.exe gives
    // C:\Apps\Tarnel.html.
    return path.Left(path.ReverseFind('\\') + 1) + "Tarnel.html";
}

CString HelpPagePath()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    return HelpPagePathFor(program);
}
