#pragma once
// The output file-name field of both dialogs, checked when it loses the focus.

#include <string>

class CWnd;

// Takes the text of field id of dlg into name and checks it
// (CheckTypedFileName); a refused name gets its message, owned by the dialog,
// and is emptied in the member and the field, and the field gets the focus
// back. true when the name was refused.
bool ValidateFileName(CWnd& dlg, int id, std::wstring& name);
