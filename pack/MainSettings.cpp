#include "pack/MainSettings.h"

#include "framework/IniFile.h"

namespace {

const char kSection[] = "Main";
const char kEncryptionKey[] = "Encryption";
const char kUtf8NamesKey[] = "Utf8Names";
constexpr int kEncryptionTraditional = 0;
constexpr int kEncryptionAes = 1;

bool Flag(const char* file, const char* key) { return ini::ReadInt(file, kSection, key, 0) != 0; }

// true on failure, like every writer here.
bool PutInt(const char* file, const char* key, int value)
{
    CString text;
    text.Format("%d", value);
    return !ini::WriteString(file, kSection, key, text);
}

bool PutString(const char* file, const char* key, const char* value) { return !ini::WriteString(file, kSection, key, value); }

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
    // Every key is tried even after one fails, as the dialog always did.
    bool failed = PutInt(file, "OutputMode", outputMode);
    failed |= PutInt(file, "Singles", singles);
    failed |= PutInt(file, "Tray", tray);
    failed |= PutInt(file, "Msg", msg);
    failed |= PutInt(file, "AutoFinish", autoFinish);
    failed |= PutString(file, "OutDir", outDir);
    failed |= PutInt(file, "Rect_top", rect.top);
    failed |= PutInt(file, "Rect_bottom", rect.bottom);
    failed |= PutInt(file, "Rect_left", rect.left);
    failed |= PutInt(file, "Rect_right", rect.right);
    failed |= SaveZipOptions(file);
    return failed;
}

bool MainSettings::SaveCommandKeys(const char* file) const
{
    bool failed = false;
    if (outputMode == OutputToFolder) failed |= PutString(file, "OutDir", outDir);
    failed |= PutInt(file, "Singles", singles);
    failed |= PutInt(file, "Tray", tray);
    failed |= PutInt(file, "Msg", msg);
    failed |= SaveZipOptions(file);
    return failed;
}

bool MainSettings::SaveZipOptions(const char* file) const
{
    bool failed = PutInt(file, kEncryptionKey, zip.aes ? kEncryptionAes : kEncryptionTraditional);
    failed |= PutInt(file, kUtf8NamesKey, zip.utf8Names);
    return failed;
}
