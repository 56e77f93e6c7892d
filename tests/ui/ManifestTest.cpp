// The program asks for common controls 6 for its own architecture; with any
// other architecture the 64-bit program would not get them (or, on Windows,
// not start at all). It declares per-monitor DPI awareness (the second form
// for systems before Windows 10 1607), the systems it was made for, and long
// paths; its icons carry every size Windows asks for.
#include "framework/Handles.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <set>
#include <string>

namespace {

CString ProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return CString(path).Left(CString(path).ReverseFind('\\') + 1) + "Tarnel.exe";
}

// The opening tag's attributes and the text of the first element named name
// whose attributes hold having ("" when there is none).
struct Element {
    std::string attributes;
    std::string text;
};

Element Find(const std::string& xml, const std::string& name, const std::string& having = "")
{
    Element e;
    for (size_t at = xml.find("<" + name); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
        const size_t after = at + 1 + name.size();
        if (after >= xml.size() || (xml[after] != ' ' && xml[after] != '>' && xml[after] != '/')) continue;
        const size_t close = xml.find('>', after);
        if (close == std::string::npos) break;
        if (xml.substr(after, close - after).find(having) == std::string::npos) continue;
        e.attributes = xml.substr(after, close - after);
        const size_t end = xml.find("</" + name + ">", close);
        if (end != std::string::npos) e.text = xml.substr(close + 1, end - close - 1);
        break;
    }
    return e;
}

std::string ManifestOf(const char* program)
{
    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return std::string();
    std::string text;
    if (HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
        text.assign(data, SizeofResource(module, res));
    }
    FreeLibrary(module);
    return text;
}

TEST(ManifestTest, ProgramAsksForCommonControls6ForX64)
{
    const CString program = ProgramPath();
    const std::string manifest = ManifestOf(program);
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << program.c_str();
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_EQ(manifest.find("\"x86\""), std::string::npos);
    size_t count = 0;
    for (size_t at = manifest.find("processorArchitecture=\"amd64\""); at != std::string::npos;
         at = manifest.find("processorArchitecture=\"amd64\"", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);  // the program's identity and the dependency
}

TEST(ManifestTest, ProgramDeclaresDpiAwarenessSystemsAndLongPaths)
{
    const std::string manifest = ManifestOf(ProgramPath());
    ASSERT_FALSE(manifest.empty());
    const std::string v2005 = "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"";
    const std::string v2016 = "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"";
    const struct {
        const char* name;
        std::string ns;
        const char* text;
    } settings[] = {
        {"dpiAwareness", v2016, "PerMonitorV2, PerMonitor"},
        {"dpiAware", v2005, "true/pm"},
        {"longPathAware", v2016, "true"},
    };
    for (const auto& s : settings) {
        const Element e = Find(manifest, s.name);
        EXPECT_NE(e.attributes.find(s.ns), std::string::npos) << s.name << ":" << e.attributes;
        EXPECT_EQ(e.text, s.text) << s.name;
    }
    // The settings count only inside the application element of asm.v3.
    const std::string settingsXml = Find(Find(manifest, "application", "asm.v3").text, "windowsSettings").text;
    for (const auto& s : settings) EXPECT_NE(settingsXml.find(std::string("<") + s.name + " "), std::string::npos) << s.name;

    const Element compatibility = Find(manifest, "compatibility");
    EXPECT_NE(compatibility.attributes.find("urn:schemas-microsoft-com:compatibility.v1"), std::string::npos);
    std::set<std::string> systems;
    const std::string tag = "<supportedOS Id=\"";
    for (size_t at = compatibility.text.find(tag); at != std::string::npos; at = compatibility.text.find(tag, at + 1))
        systems.insert(compatibility.text.substr(at + tag.size(), 38));
    const std::set<std::string> expected = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    EXPECT_EQ(systems, expected);
}

// The sizes in an icon group of the program, 256 written as 0.
std::set<int> IconSizes(HMODULE module, UINT id)
{
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colors, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    std::set<int> sizes;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (!res) return sizes;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
    const WORD count = *reinterpret_cast<const WORD*>(data + 4);
    for (WORD i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const GroupEntry*>(data + 6 + i * sizeof(GroupEntry));
        EXPECT_EQ(e->width, e->height);
        EXPECT_EQ(e->bitCount, 32);
        sizes.insert(e->width ? e->width : 256);
    }
    return sizes;
}

TEST(ManifestTest, IconsCarryEverySizeWindowsAsksFor)
{
    HMODULE module = LoadLibraryExA(ProgramPath(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
    const std::set<int> expected = {16, 20, 24, 32, 40, 48, 64, 256};
    for (UINT id : {IDI_MAIN, IDI_BUSY}) EXPECT_EQ(IconSizes(module, id), expected) << "icon " << id;
    FreeLibrary(module);
}

TEST(ManifestTest, TheManifestLoadsVersion6)
{
    // This test program carries the same resources, manifest included.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    char path[MAX_PATH] = {};
    GetModuleFileNameA(GetModuleHandleA("comctl32.dll"), path, MAX_PATH);
    CString loaded(path);
    loaded.MakeLower();
    EXPECT_GE(loaded.Find("\\winsxs\\amd64_microsoft.windows.common-controls_"), 0) << path;
}

} // namespace
