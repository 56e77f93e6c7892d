/*
 * Fills a password with characters drawn evenly from kPasswordAlphabet, one byte of randomness per
 * candidate character. The bytes come from the exported PackRandomHook when a test program
 * provides one, else from BCryptGenRandom. Bytes above the last whole round of the alphabet are
 * thrown away. The byte buffer is zeroed on both ways out.
 */
#include "pack/PasswordGenerator.h"

#include "framework/Seam.h"

#include <bcrypt.h>

#include <cwchar>

const wchar_t kPasswordAlphabet[] = L"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";

namespace {

bool RandomBytes(unsigned char* bytes, ULONG count)
{
    // A hook, when found, replaces the system generator for every call; its FALSE is treated like
    // a failing BCryptGenRandom.
    auto hook = FwSeam<PackRandomHookFn>("PackRandomHook");
    if (hook) return hook(bytes, count) != FALSE;
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, count, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

} // namespace

Refusal GeneratePassword(std::wstring& password, size_t length)
{
    password.clear();
    const unsigned n = static_cast<unsigned>(std::wcslen(kPasswordAlphabet));
    // Bytes of the last partial round of the alphabet are thrown away, so
    // that no character comes up more often than another.
    const unsigned limit = 256 - 256 % n;
    unsigned char bytes[64];
    while (password.size() < length) {
        if (!RandomBytes(bytes, sizeof bytes)) {
            // Cleared so that a refusal never hands back part of a password.
            password.clear();
            SecureZeroMemory(bytes, sizeof bytes);
            return Refuse(L"パスワードを生成できませんでした（乱数を取得できません）", MB_ICONERROR, Field::Password);
        }
        // About seven in eight bytes pass, so one 64-byte round usually covers 16 characters;
        // bytes left after length is reached go unused.
        for (unsigned char b : bytes) {
            if (b < limit && password.size() < length) password += kPasswordAlphabet[b % n];
        }
    }
    SecureZeroMemory(bytes, sizeof bytes);
    return Refusal();
}
