/*
 * MakeEntryCipher builds a ZipCrypto or an opened AesCipher for the form and leaves the pointer
 * null for None. The default check methods fail, since only a form with a check key overrides
 * them.
 */
#include "archiver/EntryCipher.h"

#include "archiver/AesCipher.h"
#include "archiver/ZipCrypto.h"

Status MakeEntryCipher(Encryption form, const std::string& key, std::unique_ptr<EntryCipher>& cipher)
{
    // The pointer is reset first, so a failing Open leaves it null.
    cipher.reset();
    if (form == Encryption::Traditional) {
        cipher.reset(new ZipCrypto(key));
    } else if (form == Encryption::Aes256) {
        std::unique_ptr<AesCipher> aes(new AesCipher(key));
        // The AES cipher is handed over only after Open has succeeded.
        ZIP_TRY(aes->Open());
        cipher = std::move(aes);
    }
    return Status();
}

Status EntryCipher::CheckStart(const std::string&, std::string&) { return Status::Fail("検査の鍵がありません"); }
Status EntryCipher::CheckData(const char*, size_t) { return Status::Fail("検査の鍵がありません"); }
Status EntryCipher::CheckEnd(std::string&) { return Status::Fail("検査の鍵がありません"); }
