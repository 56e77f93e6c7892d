/*
 * Checks the typed output file name of a dialog field and, when it is refused, shows why and
 * empties both the member and the field.
 */
#include "ui/FileNameField.h"

#include "framework/CWnd.h"
#include "pack/FileNameCheck.h"
#include "ui/RefusalBox.h"

bool ValidateFileName(CWnd& dlg, int id, std::wstring& name)
{
    const HWND field = dlg.GetDlgItem(id);
    name = FwWindowTextW(field);
    const Refusal refusal = CheckTypedFileName(name);
    if (!refusal) return false;
    ShowRefusal(dlg.m_hWnd, refusal);
    name.clear();
    ::SetWindowTextW(field, L"");
    ::SetFocus(field);
    return true;
}
