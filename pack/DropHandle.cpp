/*
 * Reads each dropped item in its wide form and turns it into an ANSI code page path only when the
 * conversion is exact.
 */
#include "pack/DropHandle.h"

#include "framework/AnsiText.h"

std::wstring CDropHandle::WidePath(int index) const
{
    if (index < 0 || index >= Count()) return std::wstring();
    const UINT length = DragQueryFileW(m_drop, static_cast<UINT>(index), nullptr, 0);
    // The reported length leaves out the terminator, so one more unit is allocated and requested.
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    const UINT got = DragQueryFileW(m_drop, static_cast<UINT>(index), &path[0], length + 1);
    // A count above length gives an empty path rather than a wrong one.
    path.resize(got <= length ? got : 0);
    return path;
}

bool CDropHandle::Path(int index, CString& path) const
{
    path.Empty();
    if (index < 0 || index >= Count()) return false;
    return fw::ToAnsiExact(WidePath(index).c_str(), path);
}

bool CDropHandle::Paths(std::vector<CString>& paths, CString& bad) const
{
    paths.clear();
    bad.Empty();
    for (int i = 0; i < Count(); ++i) {
        CString path;
        if (!Path(i, path)) {
            paths.clear();
            // bad holds the inexact converted text, not the wide path.
            bad = path;
            return false;
        }
        paths.push_back(path);
    }
    return true;
}
