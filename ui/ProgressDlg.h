#pragma once
// The progress window (dialog 137), modeless over the dialog that packs:
// item and file being packed, a bar, percent, bytes, elapsed and remaining
// time, and "中止" (Esc and the close box too). It shows figures it is
// given and reports ticks and the stop; the batch lives elsewhere.

#include "framework/CDialog.h"
#include "pack/PackBatch.h"

#include <functional>
#include <map>
#include <string>

class CProgressDlg : public CDialog {
public:
    // onTick: every kTickMs while the window exists; onStop: 中止, Esc or close.
    CProgressDlg(std::function<void()> onTick, std::function<void()> onStop);
    ~CProgressDlg() override;

    // Makes the window, hidden; FALSE when it could not be made.
    BOOL Open(HWND owner);
    void Close();
    // permille: what the bar and the percent show (ShownPermille).
    void Update(const PackProgress& progress, unsigned long long elapsedMs, int permille);
    // After a stop was asked: the button stays pressed until the batch ends.
    void ShowStopping();

    BOOL PreTranslateMessage(MSG* msg) override;

    // Four times a second: each tick repaints what changed, and the worker
    // beside it wants the processor.
    static constexpr UINT kTickMs = 250;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    const MsgMap* GetMessageMap() const override;
    void OnTimer(WPARAM, LPARAM);

private:
    void SetText(int id, const std::wstring& text);

    std::function<void()> m_onTick;
    std::function<void()> m_onStop;
    std::map<int, std::wstring> m_texts;  // what each text control shows
    int m_bar = 0;                   // where the bar stands
};
