/*
 * Refuses a read-only target itself, then moves temp over it, replacing it and writing the move
 * through before returning.
 */
#include "framework/RenameOver.h"

namespace fw {

BOOL RenameOver(const char* temp, const char* target)
{
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

} // namespace fw
