/*
 * Shows a refusal in a message box, passing an empty caption as null.
 */
#include "ui/RefusalBox.h"

#include "framework/MessageBox.h"

int ShowRefusal(HWND owner, const Refusal& refusal, UINT buttons)
{
    return FwMessageBox(owner, refusal.text.c_str(), refusal.caption.empty() ? nullptr : refusal.caption.c_str(),
                        refusal.icon | buttons);
}
