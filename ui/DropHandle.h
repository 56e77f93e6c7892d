#pragma once
// A shell drop handle, released (DragFinish) on every way out. Items are
// read in their wide form, exactly: the narrow form quietly swaps characters
// the code page lacks for look-alikes, so "café.txt" would come out as
// "cafe.txt".

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

// Every item of a drop handle that someone else releases (the clipboard's),
// in the order the shell lists them.
std::vector<std::wstring> DropPaths(HDROP drop);

class CDropHandle {
public:
    explicit CDropHandle(HDROP drop) : m_drop(drop) {}
    CDropHandle(const CDropHandle&) = delete;
    CDropHandle& operator=(const CDropHandle&) = delete;
    ~CDropHandle() { if (m_drop) DragFinish(m_drop); }

    int Count() const { return static_cast<int>(DragQueryFileW(m_drop, 0xFFFFFFFF, nullptr, 0)); }
    // Full path of item index, however long; empty when there is none.
    std::wstring Path(int index) const;
    // Every item, in the order the shell lists them.
    std::vector<std::wstring> Paths() const;

private:
    HDROP m_drop;
};
