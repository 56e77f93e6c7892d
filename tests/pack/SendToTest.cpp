// The Send To shortcut: made in the shell's known folder, pointing at the
// program with its icon and no arguments, found again, removed; whatever is
// not ours (a Tarnel.lnk pointing elsewhere, a shortcut of another name, a
// file that is no shortcut, one marked read-only) is left as it was.
#include "framework/ComScope.h"
#include "pack/SendTo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A shortcut read back through the shell's own object.
struct Shortcut {
    bool read = false;
    std::wstring path, arguments, icon;
    int iconIndex = -1;
};

Shortcut ReadBack(const std::wstring& link)
{
    const CComScope com;
    Shortcut s;
    CComPtr<IShellLinkW> shell;
    CComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.Out())) ||
        FAILED(shell->QueryInterface(IID_IPersistFile, file.Out())) || FAILED(file->Load(link.c_str(), STGM_READ)))
        return s;
    wchar_t buffer[2048] = {};
    // The item list names the target exactly (the path stored beside it is
    // in the code page under Wine).
    PIDLIST_ABSOLUTE items = nullptr;
    s.read = shell->GetIDList(&items) == S_OK && SHGetPathFromIDListW(items, buffer);
    CoTaskMemFree(items);
    s.path = buffer;
    buffer[0] = 0;
    shell->GetArguments(buffer, 2048);
    s.arguments = buffer;
    buffer[0] = 0;
    shell->GetIconLocation(buffer, 2048, &s.iconIndex);
    s.icon = buffer;
    return s;
}

// Makes a shortcut of our own to target, as Explorer would.
void MakeShortcut(const std::wstring& link, const std::wstring& target)
{
    const CComScope com;
    CComPtr<IShellLinkW> shell;
    CComPtr<IPersistFile> file;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.Out())));
    ASSERT_TRUE(SUCCEEDED(shell->SetPath(target.c_str())));
    ASSERT_TRUE(SUCCEEDED(shell->QueryInterface(IID_IPersistFile, file.Out())));
    ASSERT_TRUE(SUCCEEDED(file->Save(link.c_str(), TRUE)));
}

std::vector<std::wstring> Names(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.cFileName[0] != L'.') names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// The Send To folder of the tests below: a temporary one, made when asked.
std::wstring g_folder;
std::wstring TestFolder(bool create, HRESULT& error)
{
    error = S_OK;
    if (g_folder.empty()) error = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (create) CreateDirectoryW(g_folder.c_str(), nullptr);
    return g_folder;
}

struct TestSendTo {
    test::TempDir dir;
    std::wstring folder = dir / L"SendTo";
    std::wstring link = folder + L"\\Tarnel.lnk";
    SendToFolderLookup previous;
    TestSendTo() : previous(SetSendToFolderLookup(&TestFolder)) { g_folder = folder; }
    ~TestSendTo() { SetSendToFolderLookup(previous); }
    // A file standing for a program (its content does not matter to the shell).
    std::wstring Program(const wchar_t* folderName)
    {
        const std::wstring where = dir / folderName;
        test::MakeDir(where);
        const std::wstring program = where + L"\\Tarnel.exe";
        test::WriteBytes(program, "MZ");
        return program;
    }
};

SendToEntry::State Found(const std::wstring& program, SendToEntry* out = nullptr)
{
    SendToEntry entry;
    EXPECT_FALSE(FindSendTo(program, entry));
    if (out) *out = entry;
    return entry.state;
}

// Names the code page lacks, and some it holds, on the program's road.
const wchar_t* const kProgramFolders[] = {L"プログラム", L"café ü", L"見積〜最終", L"😀写真", L"a b;c,d"};

TEST(SendToTest, TheShortcutIsMadeResolvesToTheProgramAndGoesAgain)
{
    for (const wchar_t* name : kProgramFolders) {
        TestSendTo t;
        const std::wstring program = t.Program(name);
        const std::string row = test::Utf8(std::wstring(name));
        EXPECT_EQ(Found(program), SendToEntry::Absent) << row;
        ASSERT_FALSE(AddSendTo(program, false)) << row;
        // Exactly one file: no part written beside it is left over.
        EXPECT_EQ(Names(t.folder), std::vector<std::wstring>{L"Tarnel.lnk"}) << row;
        const Shortcut s = ReadBack(t.link);
        ASSERT_TRUE(s.read) << row;
        EXPECT_EQ(s.path, program) << row;
        EXPECT_EQ(s.arguments, L"") << row << ": Explorer's items are the only arguments";
        EXPECT_EQ(s.icon, program) << row;
        EXPECT_EQ(s.iconIndex, 0) << row;
        SendToEntry entry;
        EXPECT_EQ(Found(program, &entry), SendToEntry::Ours) << row;
        EXPECT_EQ(entry.link, t.link) << row;
        // Adding again changes nothing.
        EXPECT_FALSE(AddSendTo(program, false)) << row;
        ASSERT_FALSE(RemoveSendTo(program)) << row;
        EXPECT_FALSE(test::Exists(t.link)) << row;
        EXPECT_EQ(Found(program), SendToEntry::Absent) << row;
        // Removing what is not there is no failure.
        EXPECT_FALSE(RemoveSendTo(program)) << row;
    }
}

// What is in the folder before; what each call must leave of it.
TEST(SendToTest, WhatIsNotOursIsLeftAsItWas)
{
    struct Row {
        const char* name;
        std::function<void(TestSendTo&, const std::wstring& program, const std::wstring& other)> prepare;
        SendToEntry::State state;  // found
        bool targetNamed;          // the refusals name where it points
    };
    const Row rows[] = {
        {"Tarnel.lnk to another program",
         [](TestSendTo& t, const std::wstring&, const std::wstring& other) { MakeShortcut(t.link, other); },
         SendToEntry::Elsewhere, true},
        {"Tarnel.lnk that is no shortcut",
         [](TestSendTo& t, const std::wstring&, const std::wstring&) { test::WriteBytes(t.link, "not a shortcut"); },
         SendToEntry::Elsewhere, false},
    };
    for (const Row& row : rows) {
        TestSendTo t;
        const std::wstring program = t.Program(L"ours"), other = t.Program(L"他のコピー😀");
        test::MakeDir(t.folder);
        row.prepare(t, program, other);
        const std::string before = test::ReadBytes(t.link);
        SendToEntry entry;
        EXPECT_EQ(Found(program, &entry), row.state) << row.name;
        EXPECT_EQ(entry.target, row.targetNamed ? other : L"") << row.name;

        const Refusal removed = RemoveSendTo(program);
        ASSERT_TRUE(removed) << row.name;
        EXPECT_EQ(removed.icon, static_cast<UINT>(MB_ICONINFORMATION)) << row.name;
        EXPECT_NE(removed.text.find(row.targetNamed ? other : L"読み取れない"), std::wstring::npos)
            << row.name << ": " << test::Utf8(removed.text);
        const Refusal kept = AddSendTo(program, false);
        ASSERT_TRUE(kept) << row.name;
        EXPECT_NE(kept.text.find(row.targetNamed ? other : L"読み取れない"), std::wstring::npos) << row.name;
        EXPECT_EQ(test::ReadBytes(t.link), before) << row.name << ": untouched";
        EXPECT_EQ(Names(t.folder), std::vector<std::wstring>{L"Tarnel.lnk"}) << row.name;

        // Replaced when the person says so.
        ASSERT_FALSE(AddSendTo(program, true)) << row.name;
        EXPECT_EQ(ReadBack(t.link).path, program) << row.name;
        EXPECT_EQ(Found(program), SendToEntry::Ours) << row.name;
    }
}

TEST(SendToTest, ShortcutsOfOtherNamesStayAndAreListedWhenTheyPointAtTheProgram)
{
    TestSendTo t;
    const std::wstring program = t.Program(L"ours"), other = t.Program(L"other");
    test::MakeDir(t.folder);
    const std::vector<std::wstring> ours{L"ZIP圧縮 é.lnk"};
    MakeShortcut(t.folder + L"\\" + ours[0], program);
    MakeShortcut(t.folder + L"\\別のもの.lnk", other);
    test::WriteBytes(t.folder + L"\\メモ.txt", "not a shortcut");
    ASSERT_FALSE(AddSendTo(program, false));
    SendToEntry entry;
    EXPECT_EQ(Found(program, &entry), SendToEntry::Ours);
    EXPECT_EQ(entry.others, ours);
    ASSERT_FALSE(RemoveSendTo(program));
    std::vector<std::wstring> left = Names(t.folder);
    std::sort(left.begin(), left.end());
    std::vector<std::wstring> expected{ours[0], L"メモ.txt", L"別のもの.lnk"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadBack(t.folder + L"\\" + ours[0]).path, program);
    EXPECT_EQ(Found(program, &entry), SendToEntry::Absent);
    EXPECT_EQ(entry.others, ours);
}

TEST(SendToTest, AShortcutMarkedReadOnlyIsNeverReplacedOrRemoved)
{
    for (bool ours : {true, false}) {
        TestSendTo t;
        const std::wstring program = t.Program(L"ours"), other = t.Program(L"other");
        test::MakeDir(t.folder);
        MakeShortcut(t.link, ours ? program : other);
        SetFileAttributesW(t.link.c_str(), FILE_ATTRIBUTE_READONLY);
        const std::string before = test::ReadBytes(t.link);
        const Refusal r = ours ? RemoveSendTo(program) : AddSendTo(program, true);
        EXPECT_TRUE(r) << ours;
        EXPECT_EQ(test::ReadBytes(t.link), before) << ours;
        EXPECT_EQ(Names(t.folder), std::vector<std::wstring>{L"Tarnel.lnk"}) << ours << ": no part left beside it";
    }
}

TEST(SendToTest, AFolderTheSystemCannotFindIsRefusedByEveryCall)
{
    TestSendTo t;
    g_folder.clear();
    const std::wstring program = t.Program(L"ours");
    SendToEntry entry;
    const Refusal refusals[] = {FindSendTo(program, entry), AddSendTo(program, false), RemoveSendTo(program)};
    for (const Refusal& r : refusals) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r.text.rfind(L"「送る」フォルダーの場所を取得できませんでした\n", 0), 0u) << test::Utf8(r.text);
        EXPECT_GT(r.text.size(), std::wstring(L"「送る」フォルダーの場所を取得できませんでした\n").size()) << "with the reason";
        EXPECT_EQ(r.icon, static_cast<UINT>(MB_ICONERROR));
    }
}

// The shell's own known folder, not a path put together: under Wine the
// user's AppData\Roaming\Microsoft\Windows\SendTo in the prefix.
TEST(SendToTest, TheShortcutGoesIntoTheKnownSendToFolder)
{
    wchar_t profile[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    const std::wstring expected = std::wstring(profile) + L"\\AppData\\Roaming\\Microsoft\\Windows\\SendTo\\Tarnel.lnk";
    DeleteFileW(expected.c_str());  // a run that died before its end
    test::TempDir dir;
    const std::wstring program = dir / L"Tarnel.exe";
    test::WriteBytes(program, "MZ");

    ASSERT_FALSE(AddSendTo(program, false));
    SendToEntry entry;
    EXPECT_EQ(Found(program, &entry), SendToEntry::Ours);
    EXPECT_EQ(CompareStringOrdinal(entry.link.c_str(), -1, expected.c_str(), -1, TRUE), CSTR_EQUAL)
        << test::Utf8(entry.link);
    EXPECT_EQ(ReadBack(expected).path, program);
    using UnixName = char*(CDECL*)(const WCHAR*);
    if (auto unix = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")))) {
        char* name = unix(entry.link.c_str());
        ASSERT_NE(name, nullptr);
        const std::string host = name;
        HeapFree(GetProcessHeap(), 0, name);
        // drive_c, or the prefix's link to it, dosdevices/c:.
        const size_t users = host.find("/users/");
        ASSERT_NE(users, std::string::npos) << host;
        EXPECT_TRUE(host.compare(users - 8, 8, "/drive_c") == 0 || host.compare(users - 14, 14, "/dosdevices/c:") == 0) << host;
        EXPECT_NE(host.find("/AppData/Roaming/Microsoft/Windows/SendTo/Tarnel.lnk", users), std::string::npos) << host;
    }
    ASSERT_FALSE(RemoveSendTo(program));
    EXPECT_FALSE(test::Exists(expected));
}

} // namespace
