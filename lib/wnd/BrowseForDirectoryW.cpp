/*
 * Wraps the shell folder picker. The constructor keeps the owner window, the title and the
 * starting folder. DoModal shows the picker and stores the chosen file-system path in m_path, and
 * the getters reshape that stored path with the PathFuncW helpers. Before DoModal has stored a
 * choice, the getters work on an empty string.
 */
#include "lib/BrowseForW.h"

#include "framework/CWnd.h"
#include "lib/PathFuncW.h"

#include <shlobj.h>

namespace {
// Selects the initial folder once the dialog is up.
int CALLBACK SelectInitialFolder(HWND dialog, UINT msg, LPARAM, LPARAM data)
{
    const wchar_t* initDir = reinterpret_cast<const wchar_t*>(data);
    // The starting folder's address comes in lParam from DoModal, so m_initDir must outlive the
    // dialog; an empty folder leaves the shell's own selection.
    if (msg == BFFM_INITIALIZED && initDir && *initDir) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}
} // namespace

CBrowseForDirectoryW::CBrowseForDirectoryW(CWnd* parent, const wchar_t* title, const wchar_t* initDir)
    : m_owner(parent ? parent->GetSafeHwnd() : nullptr), m_title(title ? title : L""), m_initDir(initDir ? initDir : L"")
{
}

bool CBrowseForDirectoryW::DoModal()
{
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW bi{};
    bi.hwndOwner = m_owner;
    bi.pszDisplayName = display;
    bi.lpszTitle = m_title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = &SelectInitialFolder;
    bi.lParam = reinterpret_cast<LPARAM>(m_initDir.c_str());
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&bi);
    // A null result returns false and leaves m_path as it was.
    if (!item) return false;
    wchar_t path[MAX_PATH] = {};
    // A choice that has no file-system path still returns true, with m_path empty.
    m_path = SHGetPathFromIDListW(item, path) ? path : L"";
    // The shell allocates the item list, and the caller must free it with the task allocator.
    CoTaskMemFree(item);
    return true;
}

std::wstring CBrowseForDirectoryW::GetDirectoryPath() const { return DirToPathW(m_path.c_str()); }

std::wstring CBrowseForDirectoryW::GetDirectoryDir() const { return PathToDirW(m_path.c_str()); }

std::wstring CBrowseForDirectoryW::GetDirectoryName() const { return PathToFileNameW(m_path.c_str()); }
