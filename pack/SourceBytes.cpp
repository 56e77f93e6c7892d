#include "pack/SourceBytes.h"

#include "framework/CString.h"
#include "lib/PathFunc.h"

#include <windows.h>

namespace {

class FindHandle {
public:
    FindHandle(const char* pattern, WIN32_FIND_DATAA& data) : m_h(FindFirstFileA(pattern, &data)) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() { if (Valid()) FindClose(m_h); }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAA& data) { return FindNextFileA(m_h, &data) != FALSE; }

private:
    HANDLE m_h;
};

unsigned long long Size(const WIN32_FIND_DATAA& d) { return (static_cast<unsigned long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow; }

bool IsDots(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

unsigned long long FolderBytes(const CString& folder, int depth, const std::atomic<bool>& stop)
{
    // Deeper than any path the system can open: a loop of junctions ends here.
    if (depth > 128 || stop) return 0;
    WIN32_FIND_DATAA d;
    FindHandle find(folder + "\\*", d);
    if (!find.Valid()) return 0;
    unsigned long long sum = 0;
    do {
        if (IsDots(d.cFileName)) continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) sum += FolderBytes(folder + "\\" + d.cFileName, depth + 1, stop);
        } else {
            sum += Size(d);
        }
    } while (!stop && find.Next(d));
    return sum;
}

} // namespace

unsigned long long SourceBytes(const char* path, const std::atomic<bool>& stop)
{
    const CString p = PathToDir(path);
    const DWORD attributes = GetFileAttributesA(p);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FolderBytes(p, 0, stop);
    WIN32_FIND_DATAA d;
    FindHandle find(p, d);
    return find.Valid() ? Size(d) : 0;
}
