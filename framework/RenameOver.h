#pragma once
// The last step of every save that writes a new file beside the old one and
// renames it over it (settings, history).

#include <windows.h>

namespace fw {

// Moves temp over target. A target marked read-only is refused
// (ERROR_ACCESS_DENIED) and left as it is, as Windows does; Wine would
// replace it. FALSE with the system's error code on failure; temp is then
// still there for the caller to remove.
BOOL RenameOver(const char* temp, const char* target);

} // namespace fw
