/*
 * Reads the paths of a shell drop handle in their wide form. DropPaths reads every item of a
 * handle it does not release, and CDropHandle's members read from the handle it owns.
 */
#include "ui/DropHandle.h"

namespace {

UINT CountOf(HDROP drop) { return DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0); }

std::wstring PathOf(HDROP drop, UINT index)
{
    // The first call gives the length without the terminating null, so the buffer is one longer to
    // leave room for it.
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    const UINT got = DragQueryFileW(drop, index, &path[0], length + 1);
    // The string is cut to the characters really copied. A failed query (0) or an answer longer
    // than the first one gives an empty path.
    path.resize(got <= length ? got : 0);
    return path;
}

} // namespace

std::vector<std::wstring> DropPaths(HDROP drop)
{
    std::vector<std::wstring> paths;
    const UINT count = CountOf(drop);
    for (UINT i = 0; i < count; ++i) paths.push_back(PathOf(drop, i));
    return paths;
}

std::wstring CDropHandle::Path(int index) const
{
    if (index < 0 || index >= Count()) return std::wstring();
    return PathOf(m_drop, static_cast<UINT>(index));
}

std::vector<std::wstring> CDropHandle::Paths() const { return DropPaths(m_drop); }
