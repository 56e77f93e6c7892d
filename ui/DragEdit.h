#pragma once
// The output-folder field (main window 1006, command-line dialog 1017): an
// edit control that also takes a folder dropped on it.

#include "framework/CEdit.h"

#include <functional>
#include <string>

class CDragEdit : public CEdit {
public:
    // Told after a dropped folder became the field's text (the main window
    // then selects "出力先を指定").
    std::function<void(const std::wstring& folder)> m_onFolderDropped;

protected:
    const MsgMap* GetMessageMap() const override;
    // The first dropped item, when it is a folder, becomes the field's text,
    // exactly as the shell names it.
    void OnDropFiles(WPARAM drop, LPARAM);
};
