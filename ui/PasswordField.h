#pragma once
// The password field's "生成" button and the note under it, alike in both
// dialogs: a generated password goes into the field and onto the clipboard,
// and the note says so, or warns of a password Mac and Linux recipients
// cannot type (pack/PasswordNote.h). A generated password enters the history
// as a typed one does: only when a batch packs with it.

#include <windows.h>

#include <string>

class CPasswordField {
public:
    // The dialog's password field (an edit or a combo box with an edit), its
    // encryption choice and its note.
    void Attach(HWND dialog, int field, int encryption, int note);

    // "生成": a new password into the field and onto the clipboard, the note
    // shown; a refusal told, the field as it was.
    void Generate();
    // The field's text or the encryption changed: the note follows.
    void Update();
    // The same while the field is about to show password (a combo box's pick,
    // which reaches its edit only after the notification).
    void Update(const std::wstring& password);

private:
    HWND m_dialog = nullptr;
    int m_field = 0;
    int m_encryption = 0;
    int m_note = 0;
    std::wstring m_generated;  // the last password generated, while the field may hold it
    bool m_copied = false;
};
