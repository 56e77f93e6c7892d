/*
 * Maps the encryption choice and the UTF-8 check box to ZipOptions, and options back to a choice
 * index. The choice is filled in the same order as the index constants.
 */
#include "ui/ZipOptionControls.h"

void FillEncryptionChoice(HWND combo)
{
    static const char* const kEntries[] = {"ZIP標準（互換性重視）", "AES-256（安全）"};
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* entry : kEntries) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

int EncryptionIndex(const ZipOptions& options) { return options.aes ? kEncryptionAes : kEncryptionTraditional; }

ZipOptions OptionsFromControls(int encryptionIndex, BOOL utf8Names, const MoreOptions& more)
{
    ZipOptions options;
    // Any index other than kEncryptionAes, -1 included, gives the traditional encryption.
    options.aes = encryptionIndex == kEncryptionAes;
    options.utf8Names = utf8Names != FALSE;
    options.check = more.check;
    options.leaveOutLeftovers = more.leaveOutLeftovers;
    return options;
}
