// The "生成" button of both dialogs, run in process and worked with real
// messages, its random bytes from the seeded seam of the test support, packing
// through a stand-in archiver that records its command lines.
#include "pack/PasswordGenerator.h"
#include "tests/ui/BothDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

using namespace both;
using test::FakeArchiver;

const std::wstring kCopied = L"クリップボードにコピーしました。書庫とは別の方法で伝えてください";
const std::wstring kUtf8Caveat = L"Mac・Linux の相手が入力すると UTF-8 になり、開けません";

// Returns the clipboard's CF_UNICODETEXT as a string. It is empty when there is no such format or
// the lock fails. When the clipboard cannot be opened it returns a marker text instead, which can
// never equal an expected password.
std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard not open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The value of a DWORD format of the clipboard; -1 when it has none.
long long ClipboardFlag(const wchar_t* format)
{
    // The -1 start value is what lets a caller tell an absent format from one stored as 0.
    long long value = -1;
    if (!OpenClipboard(nullptr)) return value;
    // RegisterClipboardFormatW gives the same id for the same name in every process, so this finds
    // the format the dialog placed under that name.
    if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(format))) {
        if (const auto* p = static_cast<const DWORD*>(GlobalLock(data))) {
            value = *p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return value;
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on.
void PutOnClipboard(const wchar_t* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Includes the terminating null: "kept" is (4 + 1) * 2 = 10 bytes.
    const size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    // Once SetClipboardData accepts the block, the system owns it, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// The passwords the seam gives for seed, in order.
std::vector<std::wstring> Expected(unsigned long long seed, int count)
{
    // Seeds, draws count passwords in order, then seeds again with the same value. The dialog's
    // next draws then repeat this sequence exactly. Leaving out the second seeding would make
    // every comparison fail.
    test::SeedRandom(seed);
    std::vector<std::wstring> passwords(static_cast<size_t>(count));
    for (std::wstring& p : passwords) GeneratePassword(p);
    test::SeedRandom(seed);
    return passwords;
}

// The edit box inside a combo box, which a person types into.
HWND ComboEdit(HWND dlg, int id)
{
    // cbSize must be set before GetComboBoxInfo; hwndItem is the combo's child edit.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(GetDlgItem(dlg, id), &info);
    return info.hwndItem;
}

// Reseeds with 0 when it leaves scope, at the end of each loop pass, so a seed or failure set in
// one pass does not carry into the next dialog.
struct Seeded {
    ~Seeded() { test::SeedRandom(0); }
};

TEST(GenerateTest, FillsTheFieldAndTheClipboardAndSaysSo)
{
    // Each dialog in kDialogs gets a fresh FakeArchiver and Fixture, so calls and files do not
    // leak between passes.
    for (const PassIds& d : kDialogs) {
        SCOPED_TRACE(d.name);
        FakeArchiver fake;
        Fixture f;
        // One history line, so the history control should still hold exactly one entry after
        // generating.
        test::WriteBytes(f.history, "old\r\n");
        Seeded seeded;
        const std::vector<std::wstring> expected = Expected(0xC0FFEE, 2);
        // Other text first, so the clipboard check after each click proves the click replaced it.
        PutOnClipboard(L"something else");
        RunDialog(f, d, [&](test::Ui& ui, HWND h) {
            EXPECT_EQ(ui.TextW(h, d.note), L"");
            for (const std::wstring& password : expected) {
                ui.Click(h, d.generate);
                EXPECT_EQ(test::Utf8(ui.TextW(h, d.field)), test::Utf8(password));
                EXPECT_EQ(test::Utf8(ClipboardText()), test::Utf8(password));
                EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kCopied));
                // Kept out of the clipboard history and off the cloud clipboard.
                EXPECT_EQ(ClipboardFlag(L"CanIncludeInClipboardHistory"), 0);
                EXPECT_EQ(ClipboardFlag(L"CanUploadToCloudClipboard"), 0);
                EXPECT_EQ(ClipboardFlag(L"ExcludeClipboardContentFromMonitorProcessing"), 0);
            }
            // Two clicks must give two different passwords; the first must be 16 characters.
            EXPECT_NE(expected[0], expected[1]);
            EXPECT_EQ(expected[0].size(), 16u);
            // Not packed with: not in the history.
            const int count = static_cast<int>(SendDlgItemMessageW(h, d.command ? IDC_CMD_PASS : IDC_HISTORY,
                                                                   d.command ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
            // The command-line dialog keeps its history in the IDC_CMD_PASS combo box and the
            // other dialog in the IDC_HISTORY list box. A count of 1 means only "old" is there.
            EXPECT_EQ(count, 1);
        });
        // After the dialog closes, the history file is byte-for-byte unchanged, the archiver was
        // never run and no box was shown.
        EXPECT_EQ(test::ReadBytes(f.history), "old\r\n");
        EXPECT_FALSE(fake.Called());
        EXPECT_TRUE(test::MessageBoxes().empty());
    }
}

TEST(GenerateTest, AGeneratedPasswordEntersTheHistoryWhenItPacks)
{
    for (const PassIds& d : kDialogs) {
        SCOPED_TRACE(d.name);
        FakeArchiver fake;
        Fixture f;
        test::WriteBytes(f.history, "old\r\n");
        Seeded seeded;
        // Expected reseeds to 99 afterwards, so the click below yields this same password.
        const std::wstring password = Expected(99, 1)[0];
        RunDialog(f, d, [&](test::Ui& ui, HWND h) {
            ui.Click(h, d.generate);
            PackOnce(ui, h, f, d);
            // Returns from the script only; the command-line dialog's history is checked through
            // the file below.
            if (d.command) return;
            wchar_t top[64] = {};
            // Index 0 is the newest entry, since the file at the end shows new passwords written
            // before the old ones.
            SendDlgItemMessageW(h, IDC_HISTORY, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(top));
            EXPECT_EQ(test::Utf8(top), test::Utf8(password));
        });
        // find(...) == 0 is a prefix check: the command line must begin with "-qrSP ", the ANSI
        // password and a space.
        EXPECT_EQ(fake.LastCommand().find("-qrSP " + test::Ansi(password) + " "), 0u) << fake.LastCommand();
        EXPECT_EQ(test::ReadBytes(f.history), test::Ansi(password) + "\r\nold\r\n");
    }
}

TEST(GenerateTest, NoRandomBytesIsToldAndTheFieldStays)
{
    for (const PassIds& d : kDialogs) {
        SCOPED_TRACE(d.name);
        Fixture f;
        Seeded seeded;
        // Seeds first and then makes the random source fail, so the click below gets no bytes.
        test::SeedRandom(5);
        test::FailRandom();
        PutOnClipboard(L"kept");
        RunDialog(f, d, [&](test::Ui& ui, HWND h) {
            ui.SetText(h, d.field, L"typed");
            ui.Click(h, d.generate);
            EXPECT_EQ(ui.TextW(h, d.field), L"typed");
            // ASSERT stops the script here unless exactly one box was shown, so the [0] reads
            // below only run when it exists.
            ASSERT_EQ(test::MessageBoxes().size(), 1u);
            EXPECT_EQ(test::Utf8(test::MessageBoxes()[0].wtext), test::Utf8(std::wstring(L"パスワードを生成できませんでした（乱数を取得できません）")));
            EXPECT_EQ(test::MessageBoxes()[0].owner, h);
        });
        // The failed generate must not have touched the clipboard.
        EXPECT_EQ(ClipboardText(), L"kept");
    }
}

TEST(GenerateTest, TheNoteWarnsOfAPasswordMacAndLinuxCannotTypeWithZipStandard)
{
    for (const PassIds& d : kDialogs) {
        SCOPED_TRACE(d.name);
        Fixture f;
        // History with a non-ASCII line first and a plain one second, in that list order.
        test::WriteBytes(f.history, "秘密 表\r\nplain\r\n");
        RunDialog(f, d, [&](test::Ui& ui, HWND h) {
            // Typed as a person types: into the edit (the combo box's own, in the command-line dialog).
            const HWND edit = d.command ? ComboEdit(h, d.field) : GetDlgItem(h, d.field);
            // Types text as keystrokes. It selects all with EM_SETSEL 0,-1 so the next character
            // replaces the whole text. For empty text it sends a backspace that deletes the
            // selection. Each character then goes in as WM_CHAR, so the dialog sees the same
            // change notifications that typing sends.
            const auto type = [&](const std::wstring& text) {
                SendMessageW(edit, EM_SETSEL, 0, -1);
                if (text.empty()) SendMessageW(edit, WM_CHAR, VK_BACK, 0);
                for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
                EXPECT_EQ(ui.TextW(h, d.field), text);
            };
            type(L"秘密ポ123");
            EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kUtf8Caveat));
            // VK_DOWN moves the encryption box to its next entry; the note clears there and comes
            // back at VK_UP.
            ui.Key(GetDlgItem(h, d.encryption), VK_DOWN);  // AES-256: UTF-8 is what it keys with
            EXPECT_EQ(ui.TextW(h, d.note), L"");
            ui.Key(GetDlgItem(h, d.encryption), VK_UP);
            EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kUtf8Caveat));
            type(L"ascii only");
            EXPECT_EQ(ui.TextW(h, d.note), L"");
            // Generated, then changed by hand: the copy note goes.
            ui.Click(h, d.generate);
            EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kCopied));
            type(L"x");
            EXPECT_EQ(ui.TextW(h, d.note), L"");
            if (d.command) {
                // A pick from the history, as the arrow key makes it.
                type(L"");
                ui.Key(edit, VK_DOWN);
                EXPECT_EQ(test::Utf8(ui.TextW(h, d.field)), test::Utf8(std::string("秘密 表")));
                EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kUtf8Caveat));
                ui.Key(edit, VK_DOWN);
                EXPECT_EQ(ui.TextW(h, d.note), L"");
            } else {
                // Taken from the history list.
                SendDlgItemMessageW(h, IDC_HISTORY, LB_SETCURSEL, 0, 0);
                // Sends the LBN_DBLCLK notification as the list box itself would, with its id in
                // the high word and its handle as lParam.
                SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_HISTORY, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_HISTORY)));
                EXPECT_EQ(test::Utf8(ui.TextW(h, d.note)), test::Utf8(kUtf8Caveat));
            }
        });
    }
}

} // namespace
