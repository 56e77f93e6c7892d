#pragma once
// A shell drop handle, released (DragFinish) on every way out. Items are
// read in their wide form: the narrow form quietly swaps characters the code
// page lacks for look-alikes, so "café.txt" would come out as "cafe.txt".

#include "framework/CString.h"

#include <shellapi.h>

#include <string>
#include <vector>

class CDropHandle {
public:
    explicit CDropHandle(HDROP drop) : m_drop(drop) {}
    CDropHandle(const CDropHandle&) = delete;
    CDropHandle& operator=(const CDropHandle&) = delete;
    ~CDropHandle() { if (m_drop) DragFinish(m_drop); }

    int Count() const { return static_cast<int>(DragQueryFileW(m_drop, 0xFFFFFFFF, nullptr, 0)); }
    // Full path of item index, however long; empty when there is none.
    std::wstring WidePath(int index) const;
    // Item index in the ANSI code page. False when there is none or the code
    // page cannot hold it exactly (path then shows what is missing as '?').
    bool Path(int index, CString& path) const;
    // Every item in order. False at the first one the code page cannot hold
    // exactly: paths is then empty and bad names that item.
    bool Paths(std::vector<CString>& paths, CString& bad) const;

private:
    HDROP m_drop;
};
