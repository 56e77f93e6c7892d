#include "archiver/EntryCipher.h"

#include "archiver/AesCipher.h"
#include "archiver/AnsiText.h"
#include "archiver/ZipCrypto.h"

Status MakeEntryCipher(Encryption form, const std::string& password, std::unique_ptr<EntryCipher>& cipher)
{
    cipher.reset();
    if (form == Encryption::Traditional) {
        cipher.reset(new ZipCrypto(password));
    } else if (form == Encryption::Aes256) {
        // AES readers take a typed password as UTF-8 (UTF-8 terminals give
        // those bytes, and archivers that use AES convert to them), while
        // the traditional form keeps the ANSI bytes that Explorer uses.
        std::wstring wide;
        if (!ansi::ToWide(password, wide)) return Status::Fail("パスワードに使えない文字があります");
        std::unique_ptr<AesCipher> aes(new AesCipher(ansi::ToUtf8(wide)));
        ZIP_TRY(aes->Open());
        cipher = std::move(aes);
    }
    return Status();
}

Status EntryCipher::CheckStart(const std::string&, std::string&) { return Status::Fail("検査の鍵がありません"); }
Status EntryCipher::CheckData(const char*, size_t) { return Status::Fail("検査の鍵がありません"); }
Status EntryCipher::CheckEnd(std::string&) { return Status::Fail("検査の鍵がありません"); }
