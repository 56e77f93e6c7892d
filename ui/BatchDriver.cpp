/*
 * Starts a pack batch for a window through its CPackRun and tells the user how the batch ended.
 * Start copies the items, password and options into the driver. OnFinished takes the outcome, and
 * TellOutcome acts on it. ConfirmClose and OnFinished share m_asking and m_endedWhileAsking.
 * Because of that, a batch that ends while the close question is up is reported only after that
 * box goes.
 */
#include "ui/BatchDriver.h"

#include "framework/CWnd.h"
#include "framework/MessageBox.h"
#include "framework/ShellExecute.h"
#include "lib/PathFuncW.h"
#include "pack/ProgressText.h"
#include "ui/RefusalBox.h"

CBatchDriver::CBatchDriver(CWnd& window, CWnd& disable) : m_window(window), m_run(window, disable) {}

bool CBatchDriver::Refuse(const Refusal& refusal)
{
    ShowRefusal(m_style.boxOwner, refusal);
    if (refusal.field != Field::None && m_style.focus) m_style.focus(refusal.field);
    // Always returns false, so Start can return this call directly.
    return false;
}

bool CBatchDriver::Start(const BatchRequest& request, bool tray, bool completionMessage, bool openFolder)
{
    if (Running() || request.items.empty()) return false;
    PackJob job;
    if (const Refusal refusal = BuildPackJob(request, job)) return Refuse(refusal);
    // Read once: controls changed while it packs count for the next batch.
    m_items = job.items;
    m_refused = job.refused;
    m_password = job.password;
    m_completionMessage = completionMessage;
    // Every archive of a batch goes to one folder.
    m_openFolder = openFolder ? PathToDirectoryDirW(job.archives[0].c_str()) : std::wstring();
    // A true result here means the run did not start. The failure box names the first item when
    // the style asks for it.
    if (m_run.Start(std::move(job), tray)) {
        ShowRefusal(m_style.boxOwner, ::Refuse(FailureText(std::wstring()), MB_ICONERROR,
                                               Field::None, m_style.failureNamesItem ? m_items[0] : std::wstring()));
        return false;
    }
    return true;
}

void CBatchDriver::OnFinished()
{
    if (m_asking) {
        // Told once the question is gone (ConfirmClose).
        if (m_run.Finished()) {
            m_endedWhileAsking = true;
            FwEndMessageBox(m_window.GetSafeHwnd(), IDNO);
        }
        return;
    }
    PackOutcome outcome;
    if (!m_run.TakeOutcome(outcome)) return;
    TellOutcome(outcome);
}

void CBatchDriver::TellOutcome(const PackOutcome& outcome)
{
    const CPackRun::StateEnd end(m_run);
    CPackingState& busy = *m_run.State();
    // Items left out for an older archiver make no success of it.
    if (outcome.result == PackOutcome::Packed && m_refused.empty()) {
        if (m_style.recordPass) m_style.recordPass(m_password);
        busy.RemoveIcon();
        if (m_completionMessage) FwMessageBox(m_window.GetSafeHwnd(), L"正常に終了しました", L"完了", MB_OK);
        OpenFolder();
        // If the window closes after success, the state is ended without Restore and close runs.
        // Otherwise the window is restored and focus goes to the password.
        if (m_style.closesAfterSuccess && m_style.closesAfterSuccess()) {
            m_run.EndState();
            if (m_style.close) m_style.close();
            return;
        }
        busy.Restore();
        m_run.EndState();
        if (m_style.focus) m_style.focus(Field::Password);
        return;
    }
    // Every other outcome restores the window and ends the busy state before any box is shown.
    busy.Restore();
    m_run.EndState();
    if (outcome.result == PackOutcome::Failed) {
        ShowFailure(outcome);
    } else if (outcome.result == PackOutcome::Stopped) {
        // For example, a stop after 0 of 2 items names the first item as the next one. When packed
        // equals the count there is no next item, and nullptr is passed.
        const wchar_t* next = outcome.packed < m_items.size() ? m_items[outcome.packed].c_str() : nullptr;
        FwMessageBox(m_style.boxOwner, StoppedText(outcome.packed, m_items.size(), next).c_str(), nullptr,
                     MB_ICONINFORMATION | MB_OK);
    }
    if (!m_refused.empty()) ShowRefusal(m_style.boxOwner, RefuseItems(m_refused));
}

void CBatchDriver::ShowFailure(const PackOutcome& outcome)
{
    Refusal failure = outcome.failure;
    // The item that failed; none after the last (a failure there means its
    // bookkeeping ran out of memory).
    if (m_style.failureNamesItem && outcome.packed < m_items.size()) failure.caption = m_items[outcome.packed];
    ShowRefusal(m_style.boxOwner, failure);
}

void CBatchDriver::OpenFolder()
{
    if (m_openFolder.empty()) return;
    // ShellExecute results of 32 or less are errors.
    if (reinterpret_cast<INT_PTR>(FwShellExecuteW(m_window.GetSafeHwnd(), L"open", m_openFolder.c_str(), nullptr,
                                                  nullptr, SW_SHOWNORMAL)) <= 32)
        FwMessageBox(m_style.boxOwner, (L"出力先のフォルダを開けませんでした\n" + m_openFolder).c_str(), nullptr,
                     MB_ICONWARNING | MB_OK);
}

bool CBatchDriver::ConfirmClose()
{
    if (!m_run.Packing()) return true;
    m_asking = true;
    const int answer = FwMessageBox(m_window.GetSafeHwnd(), L"圧縮中です。中止して終了しますか？", nullptr,
                                    MB_ICONQUESTION | MB_YESNO);
    m_asking = false;
    // The batch ended while the question was up. Its outcome is told now, and false keeps the
    // window open whatever the answer was.
    if (m_endedWhileAsking) {
        m_endedWhileAsking = false;
        OnFinished();
        return false;
    }
    if (answer != IDYES) return false;
    // Waits until the archive being written is rolled back.
    m_run.Abandon();
    return true;
}
