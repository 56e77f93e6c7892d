#pragma once
// Traditional PKWARE encryption, the kind every unzip and Explorer open.
// A byte stream cipher keyed by the password: encrypt in archive order.

#include "archiver/EntryCipher.h"
#include "archiver/ZipFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZipCrypto : public EntryCipher {
public:
    explicit ZipCrypto(const std::string& password);

    // Keys afresh from the password and makes the 12-byte header: 11 random
    // bytes and the check byte readers compare with the password's result
    // (the CRC's top byte, or the time's when the CRC follows the data).
    Status Begin(const EntryRecord& r, std::string& keys, std::string& header) override;
    Status Encrypt(char* data, size_t size) override;
    Status End(std::string& trailer) override;
    size_t HeaderSize() const override { return kHeaderSize; }
    size_t TrailerSize() const override { return 0; }

    static constexpr size_t kHeaderSize = zipfmt::kEncryptionHeader;

private:
    void Reset();
    void Run(char* data, size_t size);
    uint8_t Mask() const;
    void Update(uint8_t plain);

    std::string m_password;
    uint32_t m_keys[3];
};

// Cryptographic random bytes from the system.
Status RandomBytes(void* buffer, size_t size);
