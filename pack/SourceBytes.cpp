/*
 * Adds up the sizes of a file, or of every file under a folder, with FindFirstFileW and
 * FindNextFileW. A handle wrapper closes each search when it goes out of scope. Folders that are
 * reparse points are neither entered nor counted. Once stop is set the walk returns early with its
 * partial sum.
 */
#include "pack/SourceBytes.h"

#include "lib/PathFuncW.h"

#include <windows.h>

namespace {

class FindHandle {
public:
    FindHandle(const std::wstring& pattern, WIN32_FIND_DATAW& data) : m_h(FindFirstFileW(pattern.c_str(), &data)) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() { if (Valid()) FindClose(m_h); }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAW& data) { return FindNextFileW(m_h, &data) != FALSE; }

private:
    HANDLE m_h;
};

// Joins the two 32-bit halves; high 1 with low 0 gives 4,294,967,296 bytes.
unsigned long long Size(const WIN32_FIND_DATAW& d) { return (static_cast<unsigned long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow; }

// Skips "." and "..", which would otherwise recurse into the same folder or its parent.
bool IsDots(const wchar_t* name) { return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')); }

unsigned long long FolderBytes(const std::wstring& folder, int depth, const std::atomic<bool>& stop)
{
    // Deeper than any path the system can open: a loop of junctions ends here.
    if (depth > 128 || stop) return 0;
    WIN32_FIND_DATAW d;
    FindHandle find(folder + L"\\*", d);
    if (!find.Valid()) return 0;
    unsigned long long sum = 0;
    do {
        if (IsDots(d.cFileName)) continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A directory reparse point (junction or link) is skipped so that its target's files
            // are not counted again.
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) sum += FolderBytes(folder + L"\\" + d.cFileName, depth + 1, stop);
        } else {
            sum += Size(d);
        }
    } while (!stop && find.Next(d));
    return sum;
}

} // namespace

unsigned long long SourceBytes(const std::wstring& path, const std::atomic<bool>& stop)
{
    const std::wstring p = PathToDirW(path.c_str());
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FolderBytes(p, 0, stop);
    WIN32_FIND_DATAW d;
    // The search entry of the file itself carries its size.
    FindHandle find(p, d);
    return find.Valid() ? Size(d) : 0;
}
