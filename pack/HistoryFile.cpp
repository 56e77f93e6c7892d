/*
 * Keeps the password history in two files: a code page list, and a UTF-8 list of every password
 * beside it whenever some password falls outside that code page. LoadHistory reads both and trusts
 * the UTF-8 list only while its code page entries match the first file in order. SaveHistory
 * writes the code page list through a temporary file, then writes or deletes the UTF-8 one.
 * RecordPass reorders the in-memory list between a load and a save.
 */
#include "pack/HistoryFile.h"

#include "framework/AnsiText.h"
#include "framework/CWinApp.h"
#include "framework/Handles.h"
#include "framework/IniFile.h"
#include "framework/RenameOver.h"
#include "lib/OutFile.h"
#include "lib/PathFunc.h"
#include "pack/HistoryText.h"
#include "res/resource.h"

void RecordPass(std::vector<std::wstring>& entries, const std::wstring& password)
{
    if (password.empty()) return;
    // Only the first equal entry is removed, so a list that already holds duplicates keeps the
    // later ones: {a, b, a} with a gives {a, b, a}.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (*it == password) {
            entries.erase(it);
            break;
        }
    }
    entries.insert(entries.begin(), password);
}

CString HistoryFilePath()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(AfxGetInstanceHandle(), program, MAX_PATH);
    CString name;
    name.LoadString(IDS_PASSLIST_FILE, AfxGetInstanceHandle());
    return PathToDirectoryPath(program) + name;
}

CString UnicodeHistoryPath(const char* path)
{
    const CString p(path);
    const int dot = p.ReverseFind('.');
    // A dot counts as an extension only after the last backslash. C:\x\PassList.dat gives
    // C:\x\PassListUnicode.dat, while C:\a.b\list gives C:\a.b\listUnicode.
    return dot > p.ReverseFind('\\') ? p.Left(dot) + "Unicode" + p.Mid(dot) : p + "Unicode";
}

namespace {

bool ReadAll(const char* path, std::string& bytes)
{
    CHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // Files of 2 GiB or more are refused, so the size fits the DWORD that ReadFile takes and one
    // read suffices.
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart >= (1LL << 31)) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file succeeds without a read; otherwise the single read must deliver every byte.
    return bytes.empty() || (ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
}

std::vector<std::wstring> InCodePage(const std::vector<std::wstring>& entries)
{
    // Keeps in order only the entries the code page holds: what PassList.dat should contain if the
    // UTF-8 list is current.
    std::vector<std::wstring> fitting;
    for (const std::wstring& e : entries)
        if (fw::FitsAnsi(e)) fitting.push_back(e);
    return fitting;
}

Refusal CannotWrite(const char* path) { return Refuse(L"パスワードの履歴を保存できませんでした\n" + fw::Wide(path), MB_ICONERROR); }

} // namespace

std::vector<std::wstring> LoadHistory(const char* path)
{
    // Opened as a line file first: that creates a missing file and refuses
    // one that cannot be written, as every user of the history expects.
    {
        COutFile file(path);
        if (!file.GetErrorMsg().IsEmpty()) return {};
    }
    // Then read in one pass: asking the line file for line n alone starts at
    // the top each time, and a long history took minutes to load.
    std::string bytes;
    if (!ReadAll(path, bytes)) return {};
    std::vector<std::wstring> entries;
    for (const std::string& entry : SplitHistory(bytes)) entries.push_back(fw::Wide(entry.c_str()));

    std::string utf8;
    // With no readable UTF-8 list, the code page entries are the whole history.
    if (!ReadAll(UnicodeHistoryPath(path), utf8)) return entries;
    std::vector<std::wstring> whole;
    for (const std::string& entry : SplitHistory(utf8)) whole.push_back(fw::FromUtf8(entry));
    // For example, whole {é, a, b} filters to {a, b}. If PassList.dat reads {a, b}, the UTF-8 list
    // is current and is returned with é in its place.
    if (InCodePage(whole) == entries) return whole;
    // Otherwise PassList.dat wins, and only the UTF-8 list's passwords outside the code page are
    // appended, in their order.
    for (const std::wstring& e : whole)
        if (!fw::FitsAnsi(e)) entries.push_back(e);
    return entries;
}

Refusal SaveHistory(const char* path, const std::vector<std::wstring>& entries)
{
    const CString temp = CString(path) + ".new~";
    bool failed;
    bool others = false;
    {
        COutFile file(temp);
        // Clear and AddLine return true on failure; the first failure stops every further write.
        failed = !file.GetErrorMsg().IsEmpty() || file.Clear();
        for (const std::wstring& entry : entries) {
            if (failed) break;
            CString line;
            if (!fw::ToAnsiExact(entry.c_str(), line)) {
                // A password the code page cannot hold exactly is left out of this file and marks
                // the UTF-8 list as needed.
                others = true;
                continue;
            }
            failed = file.AddLine(line);
        }
    }
    // Only a temporary file written completely replaces the history.
    if (!failed) failed = !fw::RenameOver(temp, path);
    if (failed) {
        DeleteFileA(temp);
        return CannotWrite(path);
    }
    const CString unicodePath = UnicodeHistoryPath(path);
    if (!others) {
        // No list beside it to go stale.
        if (!DeleteFileA(unicodePath) && GetLastError() != ERROR_FILE_NOT_FOUND) return CannotWrite(unicodePath);
        return Refusal();
    }
    std::string utf8;
    // Code page entries go in too, so that LoadHistory can compare this list's code page subset
    // with the main file.
    for (const std::wstring& entry : entries) utf8 += fw::ToUtf8(entry) + "\r\n";
    if (!ini::ReplaceFileContents(unicodePath, utf8.data(), utf8.size())) return CannotWrite(unicodePath);
    return Refusal();
}
