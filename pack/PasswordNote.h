#pragma once
// The short note under the password field of both dialogs.

#include <string>

// What the note says for password:
// - with the traditional encryption (aes false) and a character outside
//   ASCII, that Mac and Linux recipients cannot open the archive: the
//   encryption keys with the password's code page 932 bytes, and a person
//   typing it there gives its UTF-8 bytes;
// - else, while the field holds the password just generated (not empty),
//   whether it was put on the clipboard (copied);
// - else nothing ("").
std::wstring PasswordNote(const std::wstring& password, bool aes, const std::wstring& generated, bool copied);
