/*
 * Keeps the dialog's password field, encryption choice and note in step. Attach stores the dialog
 * and control ids. Generate puts a new password into the field and onto the clipboard. Both Update
 * forms rewrite the note from the text, the encryption choice, and whether the last generated
 * password is still there and was copied.
 */
#include "ui/PasswordField.h"

#include "framework/CWnd.h"
#include "framework/Clipboard.h"
#include "pack/PasswordGenerator.h"
#include "pack/PasswordNote.h"
#include "ui/RefusalBox.h"
#include "ui/ZipOptionControls.h"

void CPasswordField::Attach(HWND dialog, int field, int encryption, int note)
{
    m_dialog = dialog;
    m_field = field;
    m_encryption = encryption;
    m_note = note;
}

void CPasswordField::Generate()
{
    std::wstring password;
    if (const Refusal r = GeneratePassword(password)) {
        ShowRefusal(m_dialog, r);
        return;
    }
    m_generated = password;
    m_copied = PutClipboardText(m_dialog, password, true);
    SetDlgItemTextW(m_dialog, m_field, password.c_str());
    Update(password);
    // The local copy is zeroed before it is freed, while m_generated still holds the password for
    // as long as the field may show it.
    SecureZeroMemory(&password[0], password.size() * sizeof(wchar_t));
}

void CPasswordField::Update() { Update(FwWindowTextW(GetDlgItem(m_dialog, m_field))); }

void CPasswordField::Update(const std::wstring& password)
{
    // Once the field holds something else, the generated one is forgotten.
    if (password != m_generated) m_generated.clear();
    // An encryption choice with no selection (CB_ERR) counts as not AES.
    const bool aes = SendDlgItemMessageW(m_dialog, m_encryption, CB_GETCURSEL, 0, 0) == kEncryptionAes;
    SetDlgItemTextW(m_dialog, m_note, PasswordNote(password, aes, m_generated, m_copied).c_str());
}
