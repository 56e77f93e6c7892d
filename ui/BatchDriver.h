#pragma once
// The one batch driver of both dialogs: it builds the job from what the
// dialog gathered, starts it, tells the outcome when it ends, and asks
// before a close that would stop it. What really differs between the main
// window and the command-line dialog is its BatchStyle.

#include "pack/BatchJob.h"
#include "ui/PackRun.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

struct BatchStyle {
    // Owner of the failure and stop boxes (the main window's drop box, or the
    // command-line dialog).
    HWND boxOwner = nullptr;
    // The failing item's path as the failure box's caption (else the
    // application title).
    bool failureNamesItem = false;
    // After every item was packed, before the completion message: the
    // password goes to the top of the history (may be empty).
    std::function<void(const std::wstring& password)> recordPass;
    // After every item was packed and the completion message: true when the
    // window closes now (close), false when it is shown again and the person
    // put back into the password field (focus).
    std::function<bool()> closesAfterSuccess;
    std::function<void()> close;
    // Puts the person back into a field after a refusal.
    std::function<void(Field)> focus;
};

class CBatchDriver {
public:
    // window: the dialog that packs; disable: what is disabled without the
    // notification-area icon (the drop box, or the dialog itself).
    CBatchDriver(CWnd& window, CWnd& disable);
    CBatchDriver(const CBatchDriver&) = delete;
    CBatchDriver& operator=(const CBatchDriver&) = delete;

    // Set when the dialog has its windows, before the first Start.
    void SetStyle(BatchStyle style) { m_style = std::move(style); }

    // A refusal of the checks before it, shown to the person and put back
    // into its field. false.
    bool Refuse(const Refusal& refusal);
    // Builds the job and starts it, in the busy state; a refusal is shown as
    // Refuse does. true when the batch runs. openFolder: once every item is
    // packed, after the completion message, the archives' folder is opened
    // through the shell.
    bool Start(const BatchRequest& request, bool tray, bool completionMessage, bool openFolder = false);
    // A batch started whose outcome has not been told.
    bool Running() const { return m_run.Running(); }

    // On kFinishedMessage: tells the outcome and ends the busy state.
    void OnFinished();
    // Whether the window may close now: at once when idle; during a batch
    // after asking, stopping it when the answer is yes. A batch that ends
    // while the question is up takes the question away (it no longer
    // applies), its outcome is told, and the window stays.
    bool ConfirmClose();

    void OnIconMessage(LPARAM mouse) { m_run.OnIconMessage(mouse); }
    HWND ProgressWindow() const { return m_run.ProgressWindow(); }

    static constexpr UINT kFinishedMessage = CPackRun::kFinishedMessage;

private:
    void TellOutcome(const PackOutcome& outcome);
    void ShowFailure(const PackOutcome& outcome);
    void OpenFolder();

    CWnd& m_window;
    BatchStyle m_style;
    // What the running batch was started with, for its end.
    std::vector<std::wstring> m_items;
    std::vector<std::wstring> m_refused;
    std::wstring m_password;
    bool m_completionMessage = false;
    std::wstring m_openFolder;  // "" when not asked
    bool m_asking = false;           // the close question is up
    bool m_endedWhileAsking = false;
    // Last: its worker ends before any member it reports to goes.
    CPackRun m_run;
};
