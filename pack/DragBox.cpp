/*
 * Packs files dropped on the box, using the settings read from its parent main dialog. The output
 * name and folder are checked first. Then the drop's paths are taken in the ANSI code page and
 * every archive path is worked out, and only after that are the items zipped one by one.
 * CPackingState holds the busy state meanwhile: a zip failure restores it and stops. On success
 * the password is recorded, and the dialog is then either closed or restored with focus back on
 * the password field.
 */
#include "pack/DragBox.h"

#include "framework/MessageBox.h"
#include "lib/PathFunc.h"
#include "pack/ArchiveName.h"
#include "pack/DropHandle.h"
#include "pack/OutputChecks.h"
#include "pack/OutputMode.h"
#include "pack/PackingState.h"
#include "pack/ZipItem.h"
#include "res/resource.h"
#include "ui/CommandLineItems.h"
#include "ui/MainDlg.h"
#include "ui/PasswordHistory.h"

#include <vector>

const MsgMap* CDragBox::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_DROPFILES, 0, 0, fw::Handler<&CDragBox::OnDropFiles>},
        {},
    };
    static const MsgMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

void CDragBox::OnDropFiles(WPARAM drop, LPARAM)
{
    CDropHandle files(reinterpret_cast<HDROP>(drop));
    // Without a main dialog as parent, the drop is ignored; CDropHandle still releases it.
    auto* dlg = dynamic_cast<CMainDlg*>(GetParent());
    if (!dlg) return;
    const int mode = dlg->GetOutputMode();  // pulls every control into the members

    // A true result from either check ends the drop before anything is written.
    if (CheckDropOutputName(m_hWnd, dlg->m_bSingles, dlg->m_strFileName)) return;
    CString folder;
    if (CheckDropOutputFolder(m_hWnd, mode, dlg->m_editOutDir.GetWindowText(), folder)) return;

    std::vector<CString> items;
    CString bad;
    if (!files.Paths(items, bad)) {
        // One path outside the code page rejects the whole drop, not just that item.
        ReportCommandLineProblem(m_hWnd, CommandLineProblem::NotInCodePage, bad);
        return;
    }
    if (items.empty()) return;
    // Beside the source, the first item's folder replaces the checked folder for every archive.
    if (mode == OutputBesideSource) folder = PathToDirectoryDir(items[0]);

    // Every archive path is known before the first call, so a path that would
    // be too long stops the batch before anything is written.
    std::vector<CString> archives;
    for (const CString& item : items) {
        CString archive;
        if (ArchivePath(folder, BatchArchiveName(dlg->m_bSingles, item, dlg->m_strFileName), archive)) {
            ReportLongArchivePath(m_hWnd, archive);
            return;
        }
        archives.push_back(archive);
    }

    const CString password = dlg->m_strPass;
    CPackingState busy(*dlg, *this, dlg->m_bTray);
    busy.Begin();
    for (size_t i = 0; i < items.size(); ++i) {
        // The first failure stops the batch, and later items are not packed.
        if (ZipItem(items[i], archives[i], password)) {
            busy.Restore();
            FwMessageBox(m_hWnd, "圧縮エラーが発生しました", nullptr, MB_ICONERROR | MB_OK);
            return;
        }
    }

    // The password goes into the history only after every item has packed.
    RecordPass(dlg->m_listHistory, password);
    busy.RemoveIcon();
    if (dlg->m_bMsg) FwMessageBox(dlg->m_hWnd, "正常に終了しました", "完了", MB_OK);
    if (dlg->m_bAutoFinish) {
        // Auto-finish closes the dialog instead of restoring it, after the optional message.
        dlg->SendMessage(WM_CLOSE);
        return;
    }
    busy.Restore();
    ::SetFocus(dlg->GetDlgItem(IDC_PASS));
}
