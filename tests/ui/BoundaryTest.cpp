// A throw in a handler stops that one operation at the window layer's
// boundary: the window, the modal loop and the process go on.
#include "framework/CDialog.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A private message that only ThrowingDlg's map handles. Sent synchronously, its result of 0
// rather than the handler's 7 shows that the throw stopped at the boundary.
constexpr UINT WM_QUIET = WM_APP + 7;
// The error box texts the cases below expect: this one for std::bad_alloc, and the next for
// std::out_of_range.
const char kMemory[] = "メモリが不足しているため、操作を中止しました";
const char kInternal[] = "内部エラーが発生したため、操作を中止しました";

// Names the one place where ThrowIf throws. Nowhere leaves every handler normal.
enum class Where { Nowhere, Init, Command, Quiet, PreTranslate };
enum class What { Memory, Range };

// Template 135 (edit, OK, Cancel); throws what, where it is told to.
class ThrowingDlg : public CDialog {
public:
    ThrowingDlg(Where where, What what) : CDialog(IDD_ADD_HISTORY), m_where(where), m_what(what) {}
    // Records, in order, the handlers that ran to completion. A throwing handler adds nothing,
    // because its push_back comes after ThrowIf.
    std::vector<std::string> calls;

protected:
    // Chains to CDialog's map, and the empty entry ends the list. The test expects the dialog
    // still open after OK.
    const MsgMap* GetMessageMap() const override
    {
        static const MsgMapEntry entries[] = {
            {WM_COMMAND, IDOK, BN_CLICKED, fw::Handler<&ThrowingDlg::OnOkClicked>},
            {WM_QUIET, 0, 0, fw::Handler<&ThrowingDlg::OnQuiet>},
            {},
        };
        static const MsgMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }
    BOOL OnInitDialog() override
    {
        // Throws before recording init or calling the base set-up. In the Init case, calls
        // therefore stays empty and DoModal returns IDABORT.
        ThrowIf(Where::Init);
        calls.push_back("init");
        return CDialog::OnInitDialog();
    }
    void OnCancel() override
    {
        calls.push_back("cancel");
        CDialog::OnCancel();
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Runs on messages the modal loop takes before dispatch. An X key-down throws here when
        // asked to, and FALSE lets every message go on.
        if (msg->message == WM_KEYDOWN && msg->wParam == 'X') ThrowIf(Where::PreTranslate);
        return FALSE;
    }
    void OnOkClicked()
    {
        ThrowIf(Where::Command);
        calls.push_back("ok");
    }
    LRESULT OnQuiet(WPARAM, LPARAM)
    {
        ThrowIf(Where::Quiet);
        return 7;
    }

private:
    void ThrowIf(Where here)
    {
        // Throws only at the chosen place: Memory throws std::bad_alloc, and otherwise at(5) on a
        // one-character string throws std::out_of_range.
        if (here != m_where) return;
        if (m_what == What::Memory) throw std::bad_alloc();
        (void)std::string("x").at(5);
    }
    Where m_where;
    What m_what;
};

TEST(BoundaryTest, AThrowingHandlerFailsOnlyItsOperation)
{
    const struct {
        const char* name;
        Where where;
        What what;
        const char* message;  // nullptr: none
        INT_PTR result;
        std::vector<std::string> calls;
    } cases[] = {
        {"command, memory", Where::Command, What::Memory, kMemory, IDCANCEL, {"init", "cancel"}},
        {"command, range", Where::Command, What::Range, kInternal, IDCANCEL, {"init", "cancel"}},
        {"message nobody waits for", Where::Quiet, What::Range, nullptr, IDCANCEL, {"init", "ok", "cancel"}},
        {"key before the dialog", Where::PreTranslate, What::Memory, kMemory, IDCANCEL, {"init", "ok", "cancel"}},
        // Closing a dialog that never set itself up would save what it never
        // loaded: it ends unseen instead.
        {"set-up", Where::Init, What::Range, kInternal, IDABORT, {}},
    };
    // Each case gets a fresh dialog and a cleared list of message boxes.
    for (const auto& c : cases) {
        ThrowingDlg dlg(c.where, c.what);
        test::MessageBoxes().clear();
        const INT_PTR result = test::RunModal([&] { return dlg.DoModal(); }, [&](test::Ui& ui) {
            // In the Init case no dialog is ever shown, so the script has nothing to wait for.
            if (c.where == Where::Init) return;
            HWND h = ui.WaitDialog("登録するPassを入力してください");
            if (c.where == Where::Quiet) {
                EXPECT_EQ(SendMessageA(h, WM_QUIET, 0, 0), 0) << c.name;
                // After the failed message, OK still works, which is why calls then holds ok.
                ui.Click(h, IDOK);
            } else if (c.where == Where::PreTranslate) {
                ui.Key(GetDlgItem(h, IDC_HISTORY_PASS), 'X');
                ui.Click(h, IDOK);
            } else {
                ui.Click(h, IDOK);
            }
            // Whatever threw, the dialog must still be open. Close then ends it through OnCancel,
            // hence the trailing cancel.
            EXPECT_TRUE(IsWindow(h)) << c.name;
            ui.Close(h);
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dlg.calls, c.calls) << c.name;
        // Expects exactly one error box, with MB_ICONERROR | MB_OK, for each case that names a
        // message, and none for the WM_QUIET case.
        ASSERT_EQ(test::MessageBoxes().size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(test::MessageBoxes()[0].text, c.message) << c.name;
            EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK)) << c.name;
        }
    }
}

} // namespace
