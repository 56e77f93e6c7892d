#pragma once
// Passwords the program makes on request ("生成"): random characters from an
// alphabet without look-alikes (no 0, O, o, 1, l or I), so that one read out
// on the phone or typed from a chat arrives as it was made. The randomness
// is the system's (BCryptGenRandom); nothing is sent anywhere.
//
// A test program seeds it by exporting
//   extern "C" BOOL PackRandomHook(unsigned char* bytes, ULONG count);
// which then gives every random byte the program asks for.

#include "pack/Refusal.h"

#include <windows.h>

#include <string>

extern "C" typedef BOOL (*PackRandomHookFn)(unsigned char* bytes, ULONG count);

// The 56 characters of a generated password: A-Z without I and O, a-z
// without l and o, 2-9.
extern const wchar_t kPasswordAlphabet[];

// 56^16, about 2^93: beyond any guessing, short enough to read out.
constexpr size_t kGeneratedPasswordLength = 16;

// password gets length characters of the alphabet, each equally likely.
// Refused (error icon) when the system gives no random bytes; password is
// then empty.
Refusal GeneratePassword(std::wstring& password, size_t length = kGeneratedPasswordLength);

