/*
 * Picks the one note shown under the password field, in a fixed order of precedence.
 */
#include "pack/PasswordNote.h"

namespace {

bool HasNonAscii(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c > 0x7F) return true;
    return false;
}

} // namespace

std::wstring PasswordNote(const std::wstring& password, bool aes, const std::wstring& generated, bool copied)
{
    // Checked first: with the traditional encryption, a non-ASCII password gets this warning
    // whatever else holds.
    if (!aes && HasNonAscii(password)) return L"Mac・Linux の相手が入力すると UTF-8 になり、開けません";
    if (!generated.empty() && password == generated)
        return copied ? L"クリップボードにコピーしました。書庫とは別の方法で伝えてください"
                      : L"クリップボードにコピーできませんでした";
    return std::wstring();
}
