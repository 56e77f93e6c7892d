/*
 * Turns one item under a base folder into archive entries. CollectEntries rejects names that leave
 * the base, reads the item's attributes and hands it to a Walker. The Walker adds a file entry, or
 * a folder entry followed (when recursing) by a tree that ListTree lists using GoesInto as its
 * filter. AddListed then walks that tree depth first in listing order and takes the nested
 * listings from folder.folders one by one. Beside it are the name helpers: case-insensitive
 * comparison and keys, long-path forms, and an entry's source path.
 */
#include "archiver/SourceTree.h"

#include "archiver/FolderLister.h"
#include "archiver/Reason.h"

#include <algorithm>

namespace {

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsHidden(DWORD attributes) { return (attributes & kHiddenOrSystem) != 0; }

class Walker {
public:
    Walker(const WalkOptions& options, std::vector<SourceEntry>& entries) : m_options(options), m_entries(entries) {}

    void AddFile(const std::wstring& path, const std::wstring& name, DWORD attributes, FILETIME modified, uint64_t size)
    {
        // The archive's own path is compared with SameName only, so it matches only when it is
        // spelled the same way up to case.
        if (!m_options.skipPath.empty() && SameName(path, m_options.skipPath)) return;
        SourceEntry e;
        e.name = name;
        e.attributes = attributes;
        e.modified = modified;
        e.size = size;
        m_entries.push_back(std::move(e));
    }

    Status AddFolder(const std::wstring& path, const std::wstring& name, DWORD attributes, FILETIME modified)
    {
        // A folder's entry is added even when it is not recursed into or is a reparse point.
        AddFolderEntry(name, attributes, modified);
        // A junction or link to a folder is kept as an empty folder: following
        // it could leave the item or loop forever.
        if (!m_options.recurse || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return Status();
        const std::unique_ptr<FolderListing> tree =
            ListTree(path, [this](const Listed& l) { return GoesInto(l); }, m_options.threads);
        return AddListed(*tree, name);
    }

private:
    // AddListed descends into folder.folders[next++] exactly when this returns true. The index
    // lines up only because ListTree listed the same subfolders, chosen by this same test, in the
    // same order.
    bool GoesInto(const Listed& l) const
    {
        const DWORD a = l.attributes;
        return (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT) &&
               (m_options.includeHidden || !IsHidden(a)) && !LeftOut(l);
    }

    // Called only for children inside a folder: CollectEntries never tests the top item, so an
    // item that is itself named Thumbs.db is packed.
    bool LeftOut(const Listed& l) const
    {
        return m_options.skipLeftovers && IsSystemLeftover(l.name, (l.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }

    void AddFolderEntry(const std::wstring& name, DWORD attributes, FILETIME modified)
    {
        SourceEntry e;
        // The trailing '/' marks a folder entry; SourcePath strips it again.
        e.name = name + L"/";
        e.folder = true;
        e.attributes = attributes;
        e.modified = modified;
        m_entries.push_back(std::move(e));
    }

    Status AddListed(FolderListing& folder, const std::wstring& name)
    {
        // A listing that is not done is reported as a lack of memory, with that error's system
        // text.
        if (!folder.done) return reason::Fail("フォルダーの中を読めません", folder.path, ERROR_NOT_ENOUGH_MEMORY);
        ZIP_TRY(folder.status);
        size_t next = 0;
        for (const Listed& l : folder.listed) {
            const DWORD a = l.attributes;
            if ((IsHidden(a) && !m_options.includeHidden) || LeftOut(l)) continue;
            const std::wstring childName = name + L"/" + l.name;
            if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
                // The source path is joined with a backslash onto the listed folder, while the
                // entry name uses '/'.
                AddFile(folder.path + L"\\" + l.name, childName, a, l.modified, l.size);
                continue;
            }
            AddFolderEntry(childName, a, l.modified);
            // Hidden children were skipped above. A reparse-point folder still gets its entry but
            // fails GoesInto, so nothing below it is added and next does not advance.
            if (GoesInto(l)) ZIP_TRY(AddListed(*folder.folders[next++], childName));
        }
        // Swapping with an empty vector frees the storage, which clear would keep.
        std::vector<Listed>().swap(folder.listed);  // what the entries hold now
        return Status();
    }

    const WalkOptions& m_options;
    std::vector<SourceEntry>& m_entries;
};

} // namespace

bool SameName(const std::wstring& a, const std::wstring& b)
{
    // Ordinal comparison ignoring case, with no locale rules, as the file system matches names.
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsSystemLeftover(const std::wstring& name, bool folder)
{
    if (folder) return SameName(name, L"__MACOSX");
    // Office lock files are matched by the "~$" prefix, compared with case; a shorter name simply
    // does not match.
    return SameName(name, L"Thumbs.db") || SameName(name, L"desktop.ini") || SameName(name, L".DS_Store") ||
           name.compare(0, 2, L"~$") == 0;
}

void MakeNameKey(std::wstring& key)
{
    // ASCII fast path: a to z are uppercased by hand. Only when some unit is 0x80 or above is the
    // whole string mapped again with the invariant locale, from a copy, over key at the same
    // length.
    bool ascii = true;
    for (wchar_t& c : key) {
        if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
        ascii = ascii && c < 0x80;
    }
    if (!ascii) {
        const std::wstring name = key;
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.data(), int(name.size()), &key[0], int(key.size()));
    }
}

std::wstring NameKey(const std::wstring& name)
{
    std::wstring key = name;
    MakeNameKey(key);
    return key;
}

std::wstring LongFolder(const std::wstring& base)
{
    // An empty base becomes ".\\", so the current folder's full path is used.
    std::wstring folder = LongPath(base.empty() ? L".\\" : base);
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring SourcePath(const std::wstring& longBase, const SourceEntry& entry)
{
    // For example "\\\\?\\C:\\src\\" and "a/b/" become "\\\\?\\C:\\src\\a\\b": the folder's '/' is
    // dropped, and separators are converted only after longBase, leaving the base untouched.
    std::wstring path = longBase + entry.name;
    if (!path.empty() && path.back() == L'/') path.pop_back();
    for (size_t i = longBase.size(); i < path.size(); ++i)
        if (path[i] == L'/') path[i] = L'\\';
    return path;
}

std::wstring LongPath(const std::wstring& path)
{
    // The first call returns the buffer size including the terminator and the second the length
    // without it, hence the resize. If the first call fails, the path is returned as given.
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
    full.resize(n);
    // A path that already has the prefix is kept. "\\\\server\\share" becomes
    // "\\\\?\\UNC\\server\\share", and any other path gets "\\\\?\\" in front.
    if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

Status CollectEntries(const std::wstring& base, const std::wstring& item, const WalkOptions& options,
                      std::vector<SourceEntry>& entries)
{
    // The item names a place below the base: no drive, no root, no "..".
    std::wstring name = item;
    while (!name.empty() && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
    for (wchar_t& c : name)
        if (c == L'/') c = L'\\';
    // A leading backslash means a root. Any colon means a drive, or a stream name.
    if (name.empty() || name[0] == L'\\' || name.find(L':') != std::wstring::npos)
        return reason::Fail("基準フォルダーの中の名前ではありません", item);
    for (size_t start = 0;;) {
        const size_t end = name.find(L'\\', start);
        const std::wstring part = name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // An empty part comes from a doubled separator, as in "a\\\\b"; "a\\..\\b" fails on its
        // "..".
        if (part.empty() || part == L"." || part == L"..")
            return reason::Fail("基準フォルダーの中の名前ではありません", item);
        if (end == std::wstring::npos) break;
        start = end + 1;
    }

    // folder is the form shown in reasons, and path is the long form passed to the system.
    std::wstring folder = base;
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    const std::wstring path = LongFolder(base) + name;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return reason::Fail("ファイルまたはフォルダーが見つかりません", folder + name, GetLastError());

    std::wstring entryName = name;
    for (wchar_t& c : entryName)
        if (c == L'\\') c = L'/';
    // A hidden top item is refused with a reason, while hidden items inside folders are only
    // skipped.
    if (IsHidden(data.dwFileAttributes) && !options.includeHidden)
        return reason::Fail("隠しファイルまたはシステムファイルなので圧縮しません（-S で含めます）", folder + name);

    Walker walker(options, entries);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return walker.AddFolder(path, entryName, data.dwFileAttributes, data.ftLastWriteTime);
    walker.AddFile(path, entryName, data.dwFileAttributes, data.ftLastWriteTime,
                   (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return Status();
}
