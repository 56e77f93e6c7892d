/*
 * Covers the file name typed into the dialogs. CheckTypedFileName judges wide text and returns a
 * Refusal carrying text, field, icon and caption. ValidateFileName reads an edit control by ID
 * from a dialog, applies that check and reacts on screen. The second test builds real windows
 * through NameField and reads the shown boxes back from test::MessageBoxes.
 */
#include "framework/AnsiText.h"
#include "framework/CWnd.h"
#include "framework/MessageBox.h"
#include "pack/FileNameCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TypedNames.h"
#include "ui/FileNameField.h"

#include <gtest/gtest.h>

namespace {

// Rows point at these very arrays, so the caption check below tells the two refusals apart by
// pointer, not by content.
const char kDot[] = "\".\"から始まるファイル名は指定できません";
const char kForbidden[] = "ファイル名に使用できない文字が含まれています";

TEST(FileNameCheckTest, RejectsLeadingDotAndForbiddenCharactersOnly)
{
    // Only a leading dot and the nine characters are refused, and empty, blank, inner or trailing
    // dots pass. A name with both gets the dot refusal. Code page 932 characters whose second byte
    // equals the backslash or bar code pass, while a real one after them is caught, so the check
    // reads characters and not bytes.
    const struct Row {
        const char* name;
        const char* text;  // nullptr: the name passes
    } rows[] = {
        {"report", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"表", nullptr},            // 0x95 0x5C
        {"ソフト", nullptr},        // 0x83 0x5C
        {"ポスト表ポ", nullptr},    // 0x83 0x7C
        {"能力表ソ", nullptr},      // 0x94 0x5C
        {"ｱｲｳ半角", nullptr},
        {"a.b.c", nullptr},
        {"name.", nullptr},
        {".hidden", kDot},
        {".a:b", kDot},  // the dot wins
        {".", kDot},
        {"a\\b", kForbidden},
        {"a/b", kForbidden},
        {"a:b", kForbidden},
        {"a*b", kForbidden},
        {"a?b", kForbidden},
        {"a\"b", kForbidden},
        {"a<b", kForbidden},
        {"a>b", kForbidden},
        {"a|b", kForbidden},
        {"表\\", kForbidden},  // a real backslash after 表
        {"ソ|", kForbidden},
        {"ポ|", kForbidden},  // a real bar after 0x7C
    };
    // Names outside code page 932 are names like any other.
    for (const wchar_t* name : {L"café ü", L"見積〜最終", L"価格−改定", L"😀写真", L"中文简体", L"한국어"})
        EXPECT_FALSE(CheckTypedFileName(name)) << test::Utf8(std::wstring(name));
    // A pair must not hide the character after it, so the colon is still found.
    const std::wstring colonAfterPair = L"😀:";
    EXPECT_TRUE(CheckTypedFileName(colonAfterPair)) << "a colon after a surrogate pair";
    for (const Row& row : rows) {
        const Refusal r = CheckTypedFileName(fw::Wide(row.name));
        SCOPED_TRACE(test::Utf8(row.name));
        if (!row.text) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r.text, fw::Wide(row.text));
        EXPECT_EQ(r.field, Field::FileName);
        EXPECT_EQ(r.icon, 0u);
        // The forbidden-character refusal lists the nine characters as its caption. The dot
        // refusal leaves the caption empty, and neither sets an icon.
        if (row.text == kDot)
            EXPECT_EQ(r.caption, L"");
        else
            EXPECT_EQ(r.caption, L"\\/:*?\"<>|");
    }
}

// A dialog-like parent with the name field, as the dialogs have it.
class NameField {
public:
    // Builds a top-level parent, the name edit with control ID 1002 that ValidateFileName is asked
    // for, and a second edit to hold the focus. Only the parent is destroyed, which destroys its
    // child windows with it.
    NameField()
    {
        m_parent = CreateWindowExA(0, "STATIC", "Tarnel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        m_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 100, 20, m_parent,
                                 reinterpret_cast<HMENU>(1002), nullptr, nullptr);
        m_other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, m_parent, nullptr, nullptr,
                                  nullptr);
    }
    ~NameField() { DestroyWindow(m_parent); }
    HWND Parent() const { return m_parent; }
    HWND Edit() const { return m_edit; }
    HWND Other() const { return m_other; }
    std::wstring Text() const
    {
        wchar_t buf[300] = {};
        GetWindowTextW(m_edit, buf, 300);
        return buf;
    }

private:
    HWND m_parent, m_edit, m_other;
};

TEST(FileNameCheckTest, ValidateFileNameEmptiesAndRefocusesARejectedField)
{
    NameField field;
    ASSERT_NE(field.Edit(), nullptr);
    // The focus is moved away and the member preset before each row. This shows whether
    // ValidateFileName writes the member, empties the field and takes the focus back.
    for (const test::TypedName& row : test::kTypedNames) {
        SCOPED_TRACE(test::Utf8(std::wstring(row.typed)));
        test::MessageBoxes().clear();
        SetWindowTextW(field.Edit(), row.typed);
        SetFocus(field.Other());  // the name field has lost the focus
        std::wstring member = L"stale";
        CWnd dialog;
        dialog.m_hWnd = field.Parent();
        const bool rejected = ValidateFileName(dialog, 1002, member);
        // The handle is only borrowed from NameField, so it is cleared before this CWnd goes out
        // of scope.
        dialog.m_hWnd = nullptr;
        if (!row.message) {
            EXPECT_FALSE(rejected);
            EXPECT_EQ(member, row.typed);
            EXPECT_EQ(field.Text(), row.typed);
            EXPECT_TRUE(test::MessageBoxes().empty());
            EXPECT_EQ(GetFocus(), field.Other());
            continue;
        }
        EXPECT_TRUE(rejected);
        EXPECT_EQ(member, L"");
        EXPECT_EQ(field.Text(), L"");
        EXPECT_EQ(GetFocus(), field.Edit());
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        const test::MessageBoxCall& box = test::MessageBoxes()[0];
        EXPECT_EQ(box.text, row.message);
        // A bad character names the nine in the caption; a leading dot, the program.
        EXPECT_EQ(box.caption, box.text == kForbidden ? std::string("\\/:*?\"<>|") : std::string(ModuleTitle()));
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(box.owner, field.Parent());
    }
}

} // namespace
