/*
 * Keeps the password history in three forms and moves it between them. A vector, the main window's
 * list box and the command-line dialog's combo box all follow one top-first rule, and EntriesOf
 * copies a control back into a vector. LoadHistory and SaveHistory turn the file beside the
 * program into a vector and back.
 */
#include "ui/PasswordHistory.h"

#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "framework/CWinApp.h"
#include "framework/Handles.h"
#include "framework/RenameOver.h"
#include "lib/OutFile.h"
#include "lib/PathFunc.h"
#include "res/resource.h"
#include "ui/HistoryText.h"

void RecordPass(std::vector<CString>& entries, const CString& password)
{
    if (password.IsEmpty()) return;
    // Only the first equal entry is removed, so a duplicate further down stays: {"b","a","b"} with
    // "a" becomes {"a","b","b"}.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (*it == password) {
            entries.erase(it);
            break;
        }
    }
    entries.insert(entries.begin(), password);
}

namespace {

CString EntryText(const CListBox& list, int i) { return list.GetText(i); }
CString EntryText(const CComboBox& combo, int i) { return combo.GetLBText(i); }

template <class List> void RecordPassIn(List& list, const CString& password)
{
    if (password.IsEmpty()) return;
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        if (EntryText(list, i) == password) {
            list.DeleteString(i);
            break;
        }
    }
    list.InsertString(0, password);
}

template <class List> std::vector<CString> EntriesIn(const List& list)
{
    std::vector<CString> entries;
    for (int i = 0; i < list.GetCount(); ++i) entries.push_back(EntryText(list, i));
    return entries;
}

} // namespace

void RecordPass(CListBox& list, const CString& password) { RecordPassIn(list, password); }
void RecordPass(CComboBox& combo, const CString& password) { RecordPassIn(combo, password); }
std::vector<CString> EntriesOf(const CListBox& list) { return EntriesIn(list); }
std::vector<CString> EntriesOf(const CComboBox& combo) { return EntriesIn(combo); }

CString HistoryFilePath()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(AfxGetInstanceHandle(), program, MAX_PATH);
    CString name;
    name.LoadString(IDS_PASSLIST_FILE, AfxGetInstanceHandle());
    return PathToDirectoryPath(program) + name;
}

namespace {

bool ReadAll(const char* path, std::string& bytes)
{
    CHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // Files of 2 GiB or more are refused, so the size fits the DWORD that the single ReadFile
    // takes; an empty file reads as success with no bytes.
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart >= (1LL << 31)) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    return bytes.empty() || (ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
}

} // namespace

std::vector<CString> LoadHistory(const char* path)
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
    std::vector<CString> entries;
    for (const std::string& entry : SplitHistory(bytes)) entries.push_back(CString(entry));
    return entries;
}

bool SaveHistory(const char* path, const std::vector<CString>& entries)
{
    // The new text goes to path plus ".new~" in the same folder, so the rename replaces the
    // history with a whole file, never a half-written one.
    const CString temp = CString(path) + ".new~";
    bool failed;
    {
        COutFile file(temp);
        // Clear and AddLine are taken to report failure by returning true, as the open does by a
        // non-empty error message; the first failure stops the writing.
        failed = !file.GetErrorMsg().IsEmpty() || file.Clear();
        for (const CString& entry : entries) {
            if (failed) break;
            failed = file.AddLine(entry);
        }
    }
    if (!failed) failed = !fw::RenameOver(temp, path);
    // On any failure the partial sibling file is removed and the old history stays. The return is
    // true on failure and false on success.
    if (failed) DeleteFileA(temp);
    return failed;
}
