/*
 * Reads and writes INI keys by loading the whole file into memory, letting the IniText functions
 * find or change the text, and writing the result back. A write reads the current text first (a
 * missing file counts as empty) and applies every change in memory. It then writes a sibling file
 * named path plus ".new~", flushes and closes it, and only then renames it over the original with
 * fw::RenameOver.
 */
#include "framework/IniFile.h"

#include "framework/IniText.h"
#include "framework/RenameOver.h"

#include <string>

namespace ini {

namespace {

bool ReadAll(const char* path, std::string& text)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Files of 2^30 bytes or more are refused, which also keeps the size within the DWORD that
    // ReadFile takes.
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (1LL << 30);
    if (ok) {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = text.empty() || (ReadFile(h, &text[0], static_cast<DWORD>(text.size()), &got, nullptr) && got == text.size());
    }
    CloseHandle(h);
    return ok;
}

} // namespace

CString ReadString(const char* file, const char* section, const char* key, const char* def)
{
    std::string text, value;
    if (ReadAll(file, text) && FindValue(text, section, key, value)) return CString(value);
    return CString(def);
}

int ReadInt(const char* file, const char* section, const char* key, int def)
{
    int value = def;
    // Only the leading number is read, so a value such as "12abc" still gives 12.
    return ParseInt(ReadString(file, section, key, nullptr).str(), value) ? value : def;
}

BOOL ReplaceFileContents(const char* path, const void* data, size_t size)
{
    const std::string temp = std::string(path) + ".new~";
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    DWORD put = 0;
    bool ok = size == 0 || (WriteFile(h, data, static_cast<DWORD>(size), &put, nullptr) && put == size);
    // Flush and close run even after a failed write, so the handle is always released; the results
    // are combined, so any failing step fails the whole replace.
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
    if (ok) ok = fw::RenameOver(temp.c_str(), path) != FALSE;
    if (!ok) {
        // The failing step's error is kept across DeleteFileA, so the caller sees why the replace
        // failed and not the result of the cleanup.
        const DWORD err = GetLastError();
        DeleteFileA(temp.c_str());
        SetLastError(err);
    }
    return ok ? TRUE : FALSE;
}

namespace {

// The file's text to rewrite: none when it does not exist yet; false when it
// exists but cannot be read (then it must not be replaced).
bool ReadToRewrite(const char* file, std::string& text)
{
    return ReadAll(file, text) || GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES;
}

} // namespace

BOOL WriteString(const char* file, const char* section, const char* key, const char* value)
{
    std::string text;
    if (!ReadToRewrite(file, text)) return FALSE;
    const std::string out = SetValue(text, section, key, value);
    return ReplaceFileContents(file, out.data(), out.size());
}

BOOL WriteStrings(const char* file, const char* section, const std::vector<std::pair<const char*, CString>>& keys,
                  const std::vector<const char*>& removed)
{
    std::string text;
    if (!ReadToRewrite(file, text)) return FALSE;
    // Each SetValue works on the text the previous one left, so a key given twice ends with its
    // last value.
    for (const auto& key : keys) text = SetValue(text, section, key.first, key.second);
    for (const char* key : removed) text = SetValue(text, section, key, nullptr);
    return ReplaceFileContents(file, text.data(), text.size());
}

} // namespace ini
