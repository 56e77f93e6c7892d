#include "ui/DropHandle.h"

std::wstring CDropHandle::Path(int index) const
{
    if (index < 0 || index >= Count()) return std::wstring();
    const UINT length = DragQueryFileW(m_drop, static_cast<UINT>(index), nullptr, 0);
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    const UINT got = DragQueryFileW(m_drop, static_cast<UINT>(index), &path[0], length + 1);
    path.resize(got <= length ? got : 0);
    return path;
}

std::vector<std::wstring> CDropHandle::Paths() const
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < Count(); ++i) paths.push_back(Path(i));
    return paths;
}
