// Starts the unpacked program, waits for its main window, drops one folder on
// its drop box from outside, and waits for the program to end by itself (the
// settings file beside it asks for that after a successful drop).
//   package_driver <program> <folder to drop>
// Exit code 0 when all of that happened; each step is printed.
#include "tests/support/ProcessDriver.h"

#include <cstdio>
#include <string>

namespace {

int Fail(const char* what)
{
    std::printf("FAIL: %s\n", what);
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return Fail("usage: package_driver <program> <folder to drop>");
    std::string folder(argv[1]);
    folder = folder.substr(0, folder.rfind('\\'));

    test::ProcessDriver program(argv[1], "", folder.c_str());
    if (!program.Started()) return Fail("the program did not start");
    HWND window = program.WaitForWindow("#32770", 60000);
    if (!window) return Fail("no main window came up");
    const std::string title = test::ProcessDriver::Text(window);
    std::printf("window: %s\n", title.c_str());
    if (title != "Tarnel") return Fail("the window is not the main window");
    HWND box = GetDlgItem(window, 1000);
    if (!box) return Fail("the main window has no drop box");

    if (!program.Drop(box, argv[2])) return Fail("could not drop on the drop box");
    std::printf("dropped: %s\n", argv[2]);
    const long code = program.WaitForExit(120000);
    std::printf("exit: %ld\n", code);
    std::fflush(stdout);
    return code == 0 ? 0 : Fail("the program did not end by itself after packing");
}
