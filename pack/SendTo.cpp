/*
 * Finds, creates and deletes the program's Tarnel.lnk in the shell's Send To folder. Each public
 * call gets the folder from g_lookup, which is the shell's known folder unless a test swapped it
 * through SetSendToFolderLookup. It reads an existing shortcut's target with ReadShortcutTarget
 * and compares it with the program by SamePath, on full long-name forms and ignoring case.
 * AddSendTo writes a new shortcut to a temporary file beside the old one and moves it into place.
 * RemoveSendTo deletes only a shortcut that points at the program, and failures become Refusals
 * carrying the system's message text.
 */
#include "pack/SendTo.h"

#include "framework/ComScope.h"
#include "framework/SystemText.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

std::wstring ShellSendToFolder(bool create, HRESULT& error)
{
    PWSTR path = nullptr;
    // create asks the shell to make a missing folder; otherwise KF_FLAG_DONT_VERIFY returns the
    // path without checking that it exists.
    error = SHGetKnownFolderPath(FOLDERID_SendTo, create ? KF_FLAG_CREATE : KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::wstring folder = SUCCEEDED(error) && path ? path : L"";
    CoTaskMemFree(path);  // the shell's task allocator, on failure too
    // The trailing backslash is dropped so that folder + "\\" + name has a single separator.
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    // A success with no path still counts as failure, so FindFolder's message always has an error
    // code to describe.
    if (SUCCEEDED(error) && folder.empty()) error = E_FAIL;
    return folder;
}

SendToFolderLookup g_lookup = ShellSendToFolder;

// The form in which the system names a file: full, long names.
std::wstring Canonical(const std::wstring& path)
{
    if (path.empty()) return path;
    // With a zero buffer GetFullPathNameW returns the size needed, terminator included; the second
    // call returns the length without it, and resize trims the terminator. A zero size leaves the
    // path as written.
    std::wstring full(static_cast<size_t>(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr)), L'\0');
    if (full.empty()) return path;
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr));
    // Same two-call pattern; GetLongPathNameW fails for a path that does not exist, and the full
    // form is then returned.
    std::wstring longer(static_cast<size_t>(GetLongPathNameW(full.c_str(), nullptr, 0)), L'\0');
    if (longer.empty()) return full;  // no such file: as written
    longer.resize(GetLongPathNameW(full.c_str(), &longer[0], static_cast<DWORD>(longer.size())));
    return longer.empty() ? full : longer;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    const std::wstring ca = Canonical(a), cb = Canonical(b);
    // Only an empty a canonicalises to empty, so an unread, empty target never matches the
    // program.
    return !ca.empty() && CompareStringOrdinal(ca.c_str(), static_cast<int>(ca.size()), cb.c_str(),
                                               static_cast<int>(cb.size()), TRUE) == CSTR_EQUAL;
}

bool EndsWithLnk(const std::wstring& name)
{
    // FindFirstFileW with *.lnk also matches by short 8.3 names, so the long name is checked
    // again; at least one character must come before ".lnk".
    return name.size() > 4 && CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".lnk", 4, TRUE) == CSTR_EQUAL;
}

// The Send To folder, or the refusal that says it cannot be found.
Refusal FindFolder(bool create, std::wstring& folder)
{
    HRESULT error = S_OK;
    folder = g_lookup(create, error);
    if (!folder.empty()) return Refusal();
    return Refuse(L"「送る」フォルダーの場所を取得できませんでした\n" + SystemText(static_cast<DWORD>(error)), MB_ICONERROR);
}

bool ReadOnly(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A file that cannot be queried counts as not read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

Refusal Elsewhere(const wchar_t* what, const std::wstring& target)
{
    // An unreadable shortcut is described by fixed text in place of its target.
    return Refuse(std::wstring(what) + L"\n" + (target.empty() ? L"（読み取れないショートカットです）" : target),
                  MB_ICONINFORMATION);
}

// Writes a shortcut to program at path.
HRESULT SaveShortcut(const std::wstring& program, const std::wstring& path)
{
    CComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out());
    if (FAILED(hr)) return hr;
    const size_t slash = program.rfind(L'\\');
    // The working folder is the program's own folder, or empty when program holds no backslash.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
    if (FAILED(hr = link->SetPath(program.c_str()))) return hr;
    if (FAILED(hr = link->SetIconLocation(program.c_str(), 0))) return hr;
    if (FAILED(hr = link->SetWorkingDirectory(folder.c_str()))) return hr;
    if (FAILED(hr = link->SetDescription(L"ZIP に圧縮 (Tarnel)"))) return hr;
    CComPtr<IPersistFile> file;
    if (FAILED(hr = link->QueryInterface(IID_IPersistFile, file.Out()))) return hr;
    return file->Save(path.c_str(), TRUE);
}

} // namespace

bool ReadShortcutTarget(const std::wstring& path, std::wstring& target, HRESULT& error)
{
    target.clear();
    const CComScope com;
    CComPtr<IShellLinkW> link;
    CComPtr<IPersistFile> file;
    error = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out());
    if (SUCCEEDED(error)) error = link->QueryInterface(IID_IPersistFile, file.Out());
    if (SUCCEEDED(error)) error = file->Load(path.c_str(), STGM_READ);
    if (FAILED(error)) return false;
    // Read as stored, never resolved (that would search the disk, and may
    // ask). The item list names the target exactly; the path stored beside
    // it may be in the code page (Wine writes it so), so it comes second.
    std::wstring buffer(32768, L'\0');
    PIDLIST_ABSOLUTE items = nullptr;
    if (link->GetIDList(&items) == S_OK && items &&
        SHGetPathFromIDListEx(items, &buffer[0], static_cast<DWORD>(buffer.size()), GPFIDL_DEFAULT)) {
        // c_str() stops the copy at the first terminator, dropping the buffer's trailing zeros.
        target = buffer.c_str();
    }
    CoTaskMemFree(items);
    if (target.empty() && link->GetPath(&buffer[0], static_cast<int>(buffer.size()), nullptr, 0) == S_OK)
        target = buffer.c_str();
    if (target.empty()) error = E_FAIL;  // a shortcut to something that is no file
    return !target.empty();
}

Refusal FindSendTo(const std::wstring& program, SendToEntry& entry)
{
    entry = SendToEntry();
    std::wstring folder;
    if (Refusal r = FindFolder(false, folder)) return r;
    // link is set even when no shortcut exists, so the caller knows where one would go.
    entry.link = folder + L"\\" + kSendToLinkName;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.lnk").c_str(), &found);
    // A missing or empty folder leaves state Absent.
    if (find == INVALID_HANDLE_VALUE) return Refusal();  // an empty or missing folder
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !EndsWithLnk(name)) continue;
        std::wstring target;
        HRESULT error;
        const bool read = ReadShortcutTarget(folder + L"\\" + name, target, error);
        const bool ours = read && SamePath(target, program);
        // The shortcut named Tarnel.lnk (in any letter case) is classified whatever it points at;
        // others are only recorded when they point at the program.
        if (CompareStringOrdinal(name.c_str(), -1, kSendToLinkName, -1, TRUE) == CSTR_EQUAL) {
            entry.state = ours ? SendToEntry::Ours : SendToEntry::Elsewhere;
            entry.target = target;
        } else if (ours) {
            entry.others.push_back(name);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return Refusal();
}

Refusal AddSendTo(const std::wstring& program, bool replaceElsewhere)
{
    const CComScope com;
    std::wstring folder;
    if (Refusal r = FindFolder(true, folder)) return r;
    const std::wstring path = folder + L"\\" + kSendToLinkName;
    // An existing file that cannot be read as a shortcut gets an empty target, and it is then
    // handled like one that points elsewhere.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::wstring target;
        HRESULT error;
        const bool read = ReadShortcutTarget(path, target, error);
        // Already ours: nothing is written.
        if (read && SamePath(target, program)) return Refusal();
        if (!replaceElsewhere)
            return Elsewhere(L"「送る」にはすでに別のものを指す Tarnel.lnk があります。置き換えずに残しました：", target);
        if (ReadOnly(path))
            return Refuse(L"「送る」の Tarnel.lnk は読み取り専用なので、置き換えませんでした\n" + path, MB_ICONINFORMATION);
    }
    // Written beside it first: a failure leaves what was there, whole.
    const std::wstring part = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HRESULT hr = SaveShortcut(program, part);
    // MOVEFILE_REPLACE_EXISTING swaps the old shortcut out in one step, and MOVEFILE_WRITE_THROUGH
    // returns only once the move is on disk.
    if (SUCCEEDED(hr) && !MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        hr = HRESULT_FROM_WIN32(GetLastError());
    if (SUCCEEDED(hr)) return Refusal();
    // On any failure the temporary file is deleted; if it was never written the delete simply
    // fails.
    DeleteFileW(part.c_str());
    return Refuse(L"「送る」にショートカットを作れませんでした\n" + path + L"\n" + SystemText(static_cast<DWORD>(hr)),
                  MB_ICONERROR);
}

Refusal RemoveSendTo(const std::wstring& program)
{
    const CComScope com;
    std::wstring folder;
    if (Refusal r = FindFolder(false, folder)) return r;
    const std::wstring path = folder + L"\\" + kSendToLinkName;
    // Nothing there: nothing to delete, so no refusal.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return Refusal();
    std::wstring target;
    HRESULT error;
    // A shortcut whose target cannot be read is left alone as well.
    if (!ReadShortcutTarget(path, target, error) || !SamePath(target, program))
        return Elsewhere(L"「送る」の Tarnel.lnk はこのプログラムではなく次を指しているので、削除しませんでした：", target);
    if (ReadOnly(path))
        return Refuse(L"「送る」の Tarnel.lnk は読み取り専用なので、削除しませんでした\n" + path, MB_ICONINFORMATION);
    if (DeleteFileW(path.c_str())) return Refusal();
    return Refuse(L"「送る」のショートカットを削除できませんでした\n" + path + L"\n" + SystemText(GetLastError()), MB_ICONERROR);
}

SendToFolderLookup SetSendToFolderLookup(SendToFolderLookup lookup)
{
    const SendToFolderLookup previous = g_lookup;
    // nullptr restores the shell lookup; the replaced one is returned so a test can put it back.
    g_lookup = lookup ? lookup : ShellSendToFolder;
    return previous;
}
