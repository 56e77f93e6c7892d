/*
 * Maps MainSettings onto section Main of the INI file. Load reads each key with its default. Save,
 * SaveCommandKeys and SaveMoreOptions each gather key and text pairs, plus keys to remove, and
 * pass them to a single ini::WriteStrings call. The output folder goes under OutDir when the code
 * page holds it exactly. Otherwise OutDir is written empty and OutDirUnicode gets the EscapeFolder
 * form, which UnescapeFolder reverses on load.
 */
#include "pack/MainSettings.h"

#include "framework/AnsiText.h"
#include "framework/IniFile.h"

#include <cstdio>

namespace {

const char kSection[] = "Main";
const char kOutDirKey[] = "OutDir";
const char kOutDirUnicodeKey[] = "OutDirUnicode";
const char kEncryptionKey[] = "Encryption";
const char kUtf8NamesKey[] = "Utf8Names";
const char kCheckKey[] = "Check";
const char kLeftoversKey[] = "LeaveOutLeftovers";
const char kOpenFolderKey[] = "OpenFolder";
// The stored values of the Encryption key.
constexpr int kEncryptionTraditional = 0;
constexpr int kEncryptionAes = 1;

// A missing key reads as 0, so every flag defaults to off; any nonzero value counts as set.
bool Flag(const char* file, const char* key) { return ini::ReadInt(file, kSection, key, 0) != 0; }

void PutInt(std::vector<std::pair<const char*, CString>>& keys, const char* key, int value)
{
    CString text;
    // The bool fields passed here are written as 0 or 1.
    text.Format("%d", value);
    keys.emplace_back(key, text);
}

// One replacement of the file for all keys: each would cost a flush to disk.
Refusal Write(const char* file, const std::vector<std::pair<const char*, CString>>& keys,
              const std::vector<const char*>& removed)
{
    if (ini::WriteStrings(file, kSection, keys, removed)) return Refusal();
    return Refuse(L"設定ファイルに書き込めませんでした\n" + fw::Wide(file), MB_ICONERROR);
}

int HexDigit(char c)
{
    // Accepts either letter case, so hand-edited lowercase escapes decode too; -1 marks a
    // non-digit.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string EscapeFolder(const std::wstring& folder)
{
    std::string text;
    for (size_t i = 0; i < folder.size(); ++i) {
        // A surrogate pair is one character.
        const size_t n = (IS_HIGH_SURROGATE(folder[i]) && i + 1 < folder.size() && IS_LOW_SURROGATE(folder[i + 1])) ? 2 : 1;
        const std::wstring c = folder.substr(i, n);
        i += n - 1;
        CString ansi;
        // '%' is always escaped, so a literal percent cannot be read back as the start of an
        // escape: C:\100% is saved with %25 in its place.
        if (c != L"%" && fw::ToAnsiExact(c.c_str(), ansi)) {
            text += ansi.str();
            continue;
        }
        // Each UTF-8 byte becomes one escape: é, bytes C3 A9, is written %C3%A9, and a surrogate
        // pair becomes four escapes.
        for (unsigned char byte : fw::ToUtf8(c)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            text += hex;
        }
    }
    return text;
}

std::wstring UnescapeFolder(const std::string& text)
{
    // Runs of %XX are UTF-8, everything between them code page text (no
    // trail byte of code page 932 is a '%'); a '%' without two hex digits
    // stands for itself.
    std::wstring folder;
    std::string utf8, ansi;
    auto flush = [&] {
        folder += fw::FromUtf8(utf8) + fw::Wide(ansi.c_str());
        utf8.clear();
        ansi.clear();
    };
    for (size_t i = 0; i < text.size();) {
        // An escape needs two hex digits after the '%'; a trailing "%4" or a "%zz" is kept as
        // plain text.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            // Switching from a plain run to an escaped run converts the pending run. Consecutive
            // escapes stay in one buffer, so a multibyte UTF-8 character spread over several
            // escapes decodes as one.
            if (!ansi.empty()) flush();
            utf8 += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 3;
        } else {
            if (!utf8.empty()) flush();
            ansi += text[i++];
        }
    }
    // Converts whichever run remains at the end.
    flush();
    return folder;
}

MainSettings MainSettings::Load(const char* file)
{
    MainSettings s;
    s.outputMode = ini::ReadInt(file, kSection, "OutputMode", kDefaultOutputMode);
    s.singles = Flag(file, "Singles");
    s.outDir = fw::Wide(ini::ReadString(file, kSection, kOutDirKey, ""));
    // OutDirUnicode is read only when OutDir is empty, so a folder put into OutDir by hand or by
    // an older version takes precedence.
    if (s.outDir.empty()) s.outDir = UnescapeFolder(ini::ReadString(file, kSection, kOutDirUnicodeKey, "").str());
    s.tray = Flag(file, "Tray");
    s.rect.top = ini::ReadInt(file, kSection, "Rect_top", 0);
    s.rect.bottom = ini::ReadInt(file, kSection, "Rect_bottom", 0);
    s.rect.left = ini::ReadInt(file, kSection, "Rect_left", 0);
    s.rect.right = ini::ReadInt(file, kSection, "Rect_right", 0);
    s.msg = Flag(file, "Msg");
    s.autoFinish = Flag(file, "AutoFinish");
    // Only 1 chooses AES: anything else keeps the form every recipient opens.
    s.zip.aes = ini::ReadInt(file, kSection, kEncryptionKey, kEncryptionTraditional) == kEncryptionAes;
    s.zip.utf8Names = Flag(file, kUtf8NamesKey);
    // Only a 0 turns the check off: it guards what reaches the recipient.
    s.more.check = ini::ReadInt(file, kSection, kCheckKey, 1) != 0;
    s.more.leaveOutLeftovers = Flag(file, kLeftoversKey);
    s.more.openFolder = Flag(file, kOpenFolderKey);
    return s;
}

Refusal MainSettings::Save(const char* file) const
{
    Keys keys;
    std::vector<const char*> removed;
    PutInt(keys, "OutputMode", outputMode);
    PutInt(keys, "Singles", singles);
    PutInt(keys, "Tray", tray);
    PutInt(keys, "Msg", msg);
    PutInt(keys, "AutoFinish", autoFinish);
    // OutDir keeps its usual place among the keys; the removal of OutDirUnicode happens in the
    // same write.
    AddOutDir(keys, removed);
    PutInt(keys, "Rect_top", rect.top);
    PutInt(keys, "Rect_bottom", rect.bottom);
    PutInt(keys, "Rect_left", rect.left);
    PutInt(keys, "Rect_right", rect.right);
    // The options window's keys are left out, so their stored values stay as they are.
    AddZipOptions(keys);
    return Write(file, keys, removed);
}

Refusal MainSettings::SaveMoreOptions(const char* file, const MoreOptions& more)
{
    Keys keys;
    AddMoreOptions(keys, more);
    // Only these three keys are written, and nothing is removed.
    return Write(file, keys, {});
}

Refusal MainSettings::SaveCommandKeys(const char* file) const
{
    Keys keys;
    std::vector<const char*> removed;
    // Outside the folder mode, the stored OutDir and OutDirUnicode are left untouched.
    if (outputMode == OutputToFolder) AddOutDir(keys, removed);
    PutInt(keys, "Singles", singles);
    PutInt(keys, "Tray", tray);
    PutInt(keys, "Msg", msg);
    AddZipOptions(keys);
    return Write(file, keys, removed);
}

void MainSettings::AddOutDir(Keys& keys, std::vector<const char*>& removed) const
{
    CString ansi;
    // A folder the code page holds exactly goes into OutDir and removes any OutDirUnicode, so no
    // stale escaped folder remains.
    if (fw::ToAnsiExact(outDir.c_str(), ansi)) {
        keys.emplace_back(kOutDirKey, ansi);
        removed.push_back(kOutDirUnicodeKey);
    } else {
        // OutDir is written empty so that Load falls back to OutDirUnicode and an older reader
        // sees no folder at all.
        keys.emplace_back(kOutDirKey, CString());
        keys.emplace_back(kOutDirUnicodeKey, CString(EscapeFolder(outDir)));
    }
}

void MainSettings::AddZipOptions(Keys& keys) const
{
    // AES is written as 1 and anything else as 0, the only values Load tells apart.
    PutInt(keys, kEncryptionKey, zip.aes ? kEncryptionAes : kEncryptionTraditional);
    PutInt(keys, kUtf8NamesKey, zip.utf8Names);
}

void MainSettings::AddMoreOptions(Keys& keys, const MoreOptions& more)
{
    PutInt(keys, kCheckKey, more.check);
    PutInt(keys, kLeftoversKey, more.leaveOutLeftovers);
    PutInt(keys, kOpenFolderKey, more.openFolder);
}
