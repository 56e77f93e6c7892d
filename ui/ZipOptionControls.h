#pragma once
// The encryption choice and the UTF-8 names check box, alike in both
// dialogs: the choice's entries, and its index and the box's state as the
// options a batch packs with.

#include "pack/MainSettings.h"
#include "pack/ZipOptions.h"

#include <windows.h>

// Entry indexes of the encryption choice.
constexpr int kEncryptionTraditional = 0;  // "ZIP標準（互換性重視）", the default
constexpr int kEncryptionAes = 1;          // "AES-256（安全）"

// Fills the choice (a drop-down list) with its two entries, in index order.
void FillEncryptionChoice(HWND combo);

int EncryptionIndex(const ZipOptions& options);
// Options from the choice's index (anything but AES is the default) and the
// box, with the check and the leftovers of the options window.
ZipOptions OptionsFromControls(int encryptionIndex, BOOL utf8Names, const MoreOptions& more = MoreOptions());
