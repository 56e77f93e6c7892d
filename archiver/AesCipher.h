#pragma once
// AES-256 in the AE-2 form (extra field 0x9901, method 99). Per entry: a
// random 16-byte salt; PBKDF2-HMAC-SHA1 (1,000 rounds) turns password and
// salt into the AES key, the HMAC key and a 2-byte verifier; the data is
// encrypted in counter mode (little-endian counter from 1) and followed by
// the first 10 bytes of the HMAC-SHA1 of the encrypted data.
// AE-2 leaves the CRC out, so the archive shows nothing computed from the
// plain text; the HMAC already proves the data and the password.
// Everything cryptographic is the system's (CNG), loaded on first use.

#include "archiver/CngFunctions.h"
#include "archiver/EntryCipher.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdint>

class AesCipher : public EntryCipher {
public:
    explicit AesCipher(const std::string& password);
    ~AesCipher() override;
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;

    // Opens the system's algorithms; call once before Begin.
    Status Open();

    // Salt and what PBKDF2 makes of it: AES key, HMAC key, verifier.
    Status Prepare(std::string& keys) const override;
    Status Begin(const EntryRecord& r, std::string& keys, std::string& header) override;
    Status Encrypt(char* data, size_t size) override;
    Status End(std::string& trailer) override;
    size_t HeaderSize() const override { return kSaltSize + kVerifierSize; }
    size_t TrailerSize() const override { return kMacSize; }

    // The entry's salt and verifier, then its HMAC key: the HMAC is made
    // again over the data read back, apart from the one made while writing.
    std::string CheckKey() const override { return m_checkKey; }
    Status CheckStart(const std::string& checkKey, std::string& header) override;
    Status CheckData(const char* data, size_t size) override;
    Status CheckEnd(std::string& trailer) override;

    static constexpr size_t kSaltSize = 16;
    static constexpr size_t kVerifierSize = 2;
    static constexpr size_t kMacSize = 10;
    static constexpr size_t kKeySize = 32;
    static constexpr unsigned kRounds = 1000;
    static constexpr size_t kDerived = 2 * kKeySize + kVerifierSize;

private:
    Status Refill(size_t wanted);
    void CloseEntry();
    void CloseCheck();

    CngFunctions m_cng;  // first, so it outlives the handles below
    std::string m_password;
    BCRYPT_ALG_HANDLE m_aes = nullptr;
    BCRYPT_ALG_HANDLE m_hmac = nullptr;
    BCRYPT_KEY_HANDLE m_key = nullptr;
    BCRYPT_HASH_HANDLE m_mac = nullptr;
    BCRYPT_HASH_HANDLE m_check = nullptr;
    std::string m_keyObject, m_hashObject, m_checkObject;  // memory CNG keeps its state in
    std::string m_checkKey;    // of the entry begun last
    uint8_t m_counter[16] = {};
    std::string m_blocks;      // counter blocks, then their key stream
    size_t m_used = 0;         // key stream bytes already used
};
