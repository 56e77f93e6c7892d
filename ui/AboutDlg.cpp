/*
 * Sets up the about box, pointing both of its link controls at the help page path, and adds an
 * about command to a window's system menu.
 */
#include "ui/AboutDlg.h"

#include "framework/CDataExchange.h"
#include "res/resource.h"
#include "ui/HelpPage.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog()
{
    // The base initialisation runs before the links get their target, and its result is returned
    // unchanged.
    const BOOL result = CDialog::OnInitDialog();
    const CString page = HelpPagePath();
    m_hrefHome.SetTarget(page);
    m_hrefHelpHome.SetTarget(page);
    return result;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_LINK_HOME, m_hrefHome);
    DDX_Control(pDX, IDC_LINK_HELP_HOME, m_hrefHelpHome);
}

void AppendAboutItem(CWnd& dialog)
{
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    // Nothing is appended when the menu or the string is missing, so no lone separator is left
    // behind.
    if (HMENU menu = dialog.GetSystemMenu(FALSE); menu && !about.IsEmpty()) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, about);
    }
}
