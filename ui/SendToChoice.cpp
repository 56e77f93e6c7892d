/*
 * Turns the Send To shortcut on or off for the running program, looking it up by the program's own
 * path. ToggleSendTo removes the shortcut when it is ours; otherwise it adds one, asking first
 * when a Tarnel.lnk already points elsewhere.
 */
#include "ui/SendToChoice.h"

#include "framework/MessageBox.h"
#include "framework/ModulePath.h"
#include "pack/SendTo.h"
#include "ui/RefusalBox.h"

#include <string>

bool SendToIsOurs()
{
    SendToEntry entry;
    // Only the state found counts here: anything but Ours gives false, whatever FindSendTo
    // returns.
    FindSendTo(FwModulePath(nullptr), entry);
    return entry.state == SendToEntry::Ours;
}

void ToggleSendTo(HWND owner)
{
    const std::wstring program = FwModulePath(nullptr);
    SendToEntry entry;
    if (const Refusal r = FindSendTo(program, entry)) {
        ShowRefusal(owner, r);
        return;
    }
    if (entry.state == SendToEntry::Ours) {
        if (const Refusal r = RemoveSendTo(program)) {
            ShowRefusal(owner, r);
        } else if (!entry.others.empty()) {
            std::wstring names;
            for (const std::wstring& name : entry.others) names += L"\n" + name;
            FwMessageBox(owner, (L"「送る」から Tarnel.lnk を外しました。次のショートカットもこのプログラムを指していますが、"
                                 L"名前が違うので残しています：" + names).c_str(),
                         nullptr, MB_ICONINFORMATION | MB_OK);
        }
        return;
    }
    const bool elsewhere = entry.state == SendToEntry::Elsewhere;
    if (elsewhere &&
        FwMessageBox(owner, (L"「送る」にはすでに Tarnel.lnk があり、次を指しています：\n" +
                             (entry.target.empty() ? std::wstring(L"（読み取れないショートカットです）") : entry.target) +
                             L"\n\nこのプログラムを指すものに置き換えますか？").c_str(),
                     nullptr, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // elsewhere reaches AddSendTo as true only after the person answered Yes to replacing.
    if (const Refusal r = AddSendTo(program, elsewhere)) ShowRefusal(owner, r);
}
