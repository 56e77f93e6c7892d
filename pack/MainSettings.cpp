#include "pack/MainSettings.h"

#include "framework/IniFile.h"

namespace {

const char kSection[] = "Main";
const char kEncryptionKey[] = "Encryption";
const char kUtf8NamesKey[] = "Utf8Names";
constexpr int kEncryptionTraditional = 0;
constexpr int kEncryptionAes = 1;

bool Flag(const char* file, const char* key) { return ini::ReadInt(file, kSection, key, 0) != 0; }

using Keys = std::vector<std::pair<const char*, CString>>;

void PutInt(Keys& keys, const char* key, int value)
{
    CString text;
    text.Format("%d", value);
    keys.emplace_back(key, text);
}

// One replacement of the file for all keys: each would cost a flush to disk.
// true on failure, like every writer here.
bool Write(const char* file, const Keys& keys) { return !ini::WriteStrings(file, kSection, keys); }

} // namespace

MainSettings MainSettings::Load(const char* file)
{
    MainSettings s;
    s.outputMode = ini::ReadInt(file, kSection, "OutputMode", kDefaultOutputMode);
    s.singles = Flag(file, "Singles");
    s.outDir = ini::ReadString(file, kSection, "OutDir", "");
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
    return s;
}

bool MainSettings::Save(const char* file) const
{
    Keys keys;
    PutInt(keys, "OutputMode", outputMode);
    PutInt(keys, "Singles", singles);
    PutInt(keys, "Tray", tray);
    PutInt(keys, "Msg", msg);
    PutInt(keys, "AutoFinish", autoFinish);
    keys.emplace_back("OutDir", outDir);
    PutInt(keys, "Rect_top", rect.top);
    PutInt(keys, "Rect_bottom", rect.bottom);
    PutInt(keys, "Rect_left", rect.left);
    PutInt(keys, "Rect_right", rect.right);
    AddZipOptions(keys);
    return Write(file, keys);
}

bool MainSettings::SaveCommandKeys(const char* file) const
{
    Keys keys;
    if (outputMode == OutputToFolder) keys.emplace_back("OutDir", outDir);
    PutInt(keys, "Singles", singles);
    PutInt(keys, "Tray", tray);
    PutInt(keys, "Msg", msg);
    AddZipOptions(keys);
    return Write(file, keys);
}

void MainSettings::AddZipOptions(std::vector<std::pair<const char*, CString>>& keys) const
{
    PutInt(keys, kEncryptionKey, zip.aes ? kEncryptionAes : kEncryptionTraditional);
    PutInt(keys, kUtf8NamesKey, zip.utf8Names);
}
