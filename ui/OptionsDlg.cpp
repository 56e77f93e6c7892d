/*
 * Shows the further options as check boxes. m_more is copied into the box members as the window
 * opens and copied back from them on OK. OK also adds or removes the Send To shortcut, but only
 * when its box differs from the state read at opening.
 */
#include "ui/OptionsDlg.h"

#include "framework/CDataExchange.h"
#include "res/resource.h"
#include "ui/SendToChoice.h"

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD_OPTIONS, parent) {}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_OPT_CHECK, m_bCheck);
    DDX_Check(pDX, IDC_OPT_LEFTOVERS, m_bLeftovers);
    DDX_Check(pDX, IDC_OPT_OPEN_FOLDER, m_bOpenFolder);
    DDX_Check(pDX, IDC_OPT_SENDTO, m_bSendTo);
}

BOOL COptionsDlg::OnInitDialog()
{
    // Set before the base initialisation runs, so the boxes start from the caller's m_more.
    m_bCheck = m_more.check;
    m_bLeftovers = m_more.leaveOutLeftovers;
    m_bOpenFolder = m_more.openFolder;
    // Remembered so that OK can tell whether the person changed the box.
    m_sendToWas = SendToIsOurs();
    m_bSendTo = m_sendToWas;
    return CDialog::OnInitDialog();
}

void COptionsDlg::OnOK()
{
    UpdateData(TRUE);
    m_more.check = m_bCheck != FALSE;
    m_more.leaveOutLeftovers = m_bLeftovers != FALSE;
    m_more.openFolder = m_bOpenFolder != FALSE;
    // Only a change touches the folder; its boxes (a question, a failure)
    // are the menu item's.
    if ((m_bSendTo != FALSE) != m_sendToWas) ToggleSendTo(m_hWnd);
    // Ends with IDOK, which the caller takes as its cue to save m_more.
    EndDialog(IDOK);
}
