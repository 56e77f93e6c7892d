/*
 * Lets the person choose files or folders to pack through the shell's open dialog, behind a
 * replaceable function pointer. PickItems clears the output and calls whatever g_picker holds,
 * which is SystemPicker unless SetItemPicker swapped it. SystemPicker initialises COM for its own
 * scope, sets up and shows the dialog, then copies each chosen item's file-system path into the
 * caller's vector.
 */
#include "ui/ItemPicker.h"

#include "framework/ComScope.h"
#include "framework/SystemText.h"

#include <shobjidl.h>

namespace {

// Every failure is refused with one fixed heading, followed by the system's text for the HRESULT.
Refusal Failed(HRESULT hr)
{
    return Refuse(L"選択する画面を開けませんでした\n" + SystemText(static_cast<DWORD>(hr)), MB_ICONERROR);
}

// The system's open dialog, wide throughout: names of any script come back
// exactly, however long.
Refusal SystemPicker(HWND owner, PickWhat what, std::vector<std::wstring>& chosen)
{
    // Declared before every interface pointer, so COM is torn down only after they are released.
    const CComScope com;
    if (!com.Ready()) return Failed(com.Result());
    CComPtr<IFileOpenDialog> dialog;
    HRESULT hr = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, dialog.Out());
    if (FAILED(hr)) return Failed(hr);
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(hr = dialog->GetOptions(&options))) return Failed(hr);
    // A chosen shortcut packs as the shortcut file, as it does when dropped.
    options |= FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NODEREFERENCELINKS;
    if (what == PickWhat::Folders) options |= FOS_PICKFOLDERS;
    if (FAILED(hr = dialog->SetOptions(options))) return Failed(hr);
    dialog->SetTitle(what == PickWhat::Folders ? L"圧縮するフォルダーを選択" : L"圧縮するファイルを選択");
    dialog->SetOkButtonLabel(L"圧縮");
    hr = dialog->Show(owner);
    // Cancelling is not a refusal, and chosen keeps what it held, which is empty when called
    // through PickItems.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return Refusal();
    if (FAILED(hr)) return Failed(hr);
    CComPtr<IShellItemArray> items;
    if (FAILED(hr = dialog->GetResults(items.Put()))) return Failed(hr);
    DWORD count = 0;
    if (FAILED(hr = items->GetCount(&count))) return Failed(hr);
    std::vector<std::wstring> paths;
    for (DWORD i = 0; i < count; ++i) {
        CComPtr<IShellItem> item;
        PWSTR path = nullptr;
        // A failure on any item ends the whole pick. Because chosen is assigned only at the end, a
        // partial list never reaches the caller.
        if (FAILED(hr = items->GetItemAt(i, item.Put())) || FAILED(hr = item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
            return Failed(hr);
        // The path is copied out before CoTaskMemFree releases the buffer the shell allocated.
        std::wstring p(path);
        CoTaskMemFree(path);
        paths.push_back(std::move(p));
    }
    chosen = std::move(paths);
    return Refusal();
}

ItemPicker g_picker = SystemPicker;

} // namespace

Refusal PickItems(HWND owner, PickWhat what, std::vector<std::wstring>& chosen)
{
    // Cleared first, so a cancel or a refusal hands back an empty list.
    chosen.clear();
    return g_picker(owner, what, chosen);
}

ItemPicker SetItemPicker(ItemPicker picker)
{
    const ItemPicker previous = g_picker;
    // nullptr restores the system dialog, so g_picker is never null when PickItems calls it.
    g_picker = picker ? picker : SystemPicker;
    return previous;
}
