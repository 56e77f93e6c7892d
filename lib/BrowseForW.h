#pragma once
// The folder-browse dialog of Hobrin.dll for any folder name: the wide twin
// of CBrowseForDirectory (BrowseFor.h), with the same getters over UTF-16.
//
// Construct, DoModal, then the getters when DoModal returned true. The title
// and the initial folder are copied.

#include "lib/HobrinApi.h"

#include <windows.h>

#include <string>

class CWnd;

class HOBRIN_API CBrowseForDirectoryW {
public:
    // parent owns the dialog; title is shown above the tree; initDir is
    // selected when the dialog opens (empty: the dialog's own default).
    CBrowseForDirectoryW(CWnd* parent, const wchar_t* title, const wchar_t* initDir);
    CBrowseForDirectoryW(const CBrowseForDirectoryW&) = delete;
    CBrowseForDirectoryW& operator=(const CBrowseForDirectoryW&) = delete;

    // true when the user chose a folder of the file system, false when the
    // dialog was cancelled.
    bool DoModal();

    // The chosen folder with one final '\' (empty stays empty).
    std::wstring GetDirectoryPath() const;
    // The chosen folder without a final '\' (a drive root gives "X:").
    std::wstring GetDirectoryDir() const;
    // Its last component; empty before a successful DoModal.
    std::wstring GetDirectoryName() const;

private:
    HWND m_owner;
    std::wstring m_title;
    std::wstring m_initDir;
    std::wstring m_path;
};
