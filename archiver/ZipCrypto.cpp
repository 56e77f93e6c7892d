/*
 * Keeps three 32-bit keys, set from fixed starting values and the password. Update steps them with
 * each plaintext byte, and Mask derives the keystream byte from the third key. Run encrypts in
 * place, stepping the keys with the plain byte, so each byte's mask depends on everything
 * encrypted before it. Begin resets the keys and encrypts the 12-byte header first, and Encrypt
 * then continues the same stream over the entry's data.
 */
#include "archiver/ZipCrypto.h"

#include "archiver/ZipFormat.h"

#include <windows.h>
#include <ntsecapi.h>
#include <zlib.h>

namespace {

const z_crc_t* CrcTable() { return get_crc_table(); }

// One byte of a CRC-32 step, using zlib's table.
inline uint32_t CrcByte(uint32_t crc, uint8_t b) { return CrcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8); }

} // namespace

ZipCrypto::ZipCrypto(const std::string& password) : m_password(password)
{
    Reset();
}

void ZipCrypto::Reset()
{
    m_keys[0] = 0x12345678;
    m_keys[1] = 0x23456789;
    m_keys[2] = 0x34567890;
    for (unsigned char c : m_password) Update(c);
}

uint8_t ZipCrypto::Mask() const
{
    const uint16_t t = uint16_t(m_keys[2] | 2);
    // t is the low 16 bits of the third key with bit 1 set; bits 8 to 15 of t * (t ^ 1) form the
    // mask.
    return uint8_t((t * (t ^ 1)) >> 8);
}

void ZipCrypto::Update(uint8_t plain)
{
    m_keys[0] = CrcByte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
    m_keys[2] = CrcByte(m_keys[2], uint8_t(m_keys[1] >> 24));
}

void ZipCrypto::Run(char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const uint8_t plain = uint8_t(data[i]);
        data[i] = char(plain ^ Mask());
        Update(plain);
    }
}

Status ZipCrypto::Encrypt(char* data, size_t size)
{
    Run(data, size);
    return Status();
}

Status ZipCrypto::Begin(const EntryRecord& r, std::string&, std::string& header)
{
    Reset();
    // With a data descriptor the CRC is not known yet, so the check byte is the high byte of the
    // DOS time.
    const uint8_t check = (r.flags & zipfmt::kFlagDescriptor) ? uint8_t(r.dosTime >> 8) : uint8_t(r.crc >> 24);
    header.assign(kHeaderSize, '\0');
    // 11 random bytes, with the check byte last; all 12 are encrypted and step the keys.
    ZIP_TRY(RandomBytes(&header[0], header.size() - 1));
    header.back() = char(check);
    Run(&header[0], header.size());
    return Status();
}

Status ZipCrypto::End(std::string& trailer)
{
    trailer.clear();
    return Status();
}

Status RandomBytes(void* buffer, size_t size)
{
    // The system's generator without the weight of a crypto provider: loading
    // one on every call would cost more than a small append.
    if (!RtlGenRandom(buffer, ULONG(size))) return Status::Fail("暗号化に使う乱数を得られません");
    return Status();
}
