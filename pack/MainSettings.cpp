#include "pack/MainSettings.h"

#include "framework/IniFile.h"

namespace {

const char kSection[] = "Main";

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
    return failed;
}

bool MainSettings::SaveCommandKeys(const char* file) const
{
    bool failed = false;
    if (outputMode == OutputToFolder) failed |= PutString(file, "OutDir", outDir);
    failed |= PutInt(file, "Singles", singles);
    failed |= PutInt(file, "Tray", tray);
    failed |= PutInt(file, "Msg", msg);
    return failed;
}
