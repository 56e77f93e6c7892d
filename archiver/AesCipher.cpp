/*
 * Carries out the AE-2 entry cipher on CNG. Open is called once to load the algorithms. For each
 * entry, Begin sets up the AES key and HMAC from prepared or fresh keys, Encrypt XORs counter-mode
 * key stream into the data and hashes the result, and End gives the truncated MAC. CheckStart,
 * CheckData and CheckEnd make the same HMAC again over the data read back, on their own hash
 * handle, so they never disturb an entry being written. Passwords and keys are wiped once used.
 */
#include "archiver/AesCipher.h"

#include "archiver/ZipCrypto.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kStream = 64 * 1024;  // key stream made per call into the system, at most

// NTSTATUS values below zero are errors; warnings and success are not.
bool Failed(NTSTATUS s) { return s < 0; }

Status CryptoFail() { return Status::Fail("AES 暗号化に失敗しました"); }

// Object memory the system wants for a key or hash of this algorithm.
bool ObjectLength(const CngFunctions& cng, BCRYPT_ALG_HANDLE alg, std::string& memory)
{
    DWORD length = 0, got = 0;
    if (Failed(cng.GetProperty(alg, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof length, &got, 0)))
        return false;
    memory.assign(length, '\0');
    return true;
}

// An empty string gives null rather than the address of its terminator.
PUCHAR Bytes(std::string& s) { return reinterpret_cast<PUCHAR>(s.empty() ? nullptr : &s[0]); }

} // namespace

AesCipher::AesCipher(const std::string& password) : m_password(password) {}

// Key and hash handles go before the providers they were made from.
AesCipher::~AesCipher()
{
    CloseEntry();
    CloseCheck();
    if (!m_checkKey.empty()) SecureZeroMemory(&m_checkKey[0], m_checkKey.size());
    if (m_aes) m_cng.CloseAlgorithmProvider(m_aes, 0);
    if (m_hmac) m_cng.CloseAlgorithmProvider(m_hmac, 0);
    // The password stays in memory no longer than needed.
    SecureZeroMemory(&m_password[0], m_password.size());
}

void AesCipher::CloseCheck()
{
    if (m_check) m_cng.DestroyHash(m_check);
    m_check = nullptr;
}

void AesCipher::CloseEntry()
{
    if (m_key) m_cng.DestroyKey(m_key);
    if (m_mac) m_cng.DestroyHash(m_mac);
    m_key = nullptr;
    m_mac = nullptr;
}

Status AesCipher::Open()
{
    // ECB mode because the counter mode is built here: counter blocks are encrypted one by one and
    // XORed into the data.
    if (!m_cng.Load() || Failed(m_cng.OpenAlgorithmProvider(&m_aes, BCRYPT_AES_ALGORITHM, nullptr, 0)) ||
        Failed(m_cng.SetProperty(m_aes, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                 sizeof(BCRYPT_CHAIN_MODE_ECB), 0)) ||
        Failed(m_cng.OpenAlgorithmProvider(&m_hmac, BCRYPT_SHA1_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)) ||
        !ObjectLength(m_cng, m_aes, m_keyObject) || !ObjectLength(m_cng, m_hmac, m_hashObject) ||
        !ObjectLength(m_cng, m_hmac, m_checkObject))
        return CryptoFail();
    return Status();
}

Status AesCipher::Prepare(std::string& keys) const
{
    // keys is 16 bytes of salt, then 66 derived: AES key at 16, HMAC key at 48, verifier at 80, 82
    // bytes in all.
    keys.assign(kSaltSize + kDerived, '\0');
    ZIP_TRY(RandomBytes(&keys[0], kSaltSize));
    std::string password = m_password;  // the system wants it writable
    const NTSTATUS s = m_cng.DeriveKeyPBKDF2(m_hmac, Bytes(password), ULONG(password.size()), Bytes(keys), kSaltSize,
                                             kRounds, Bytes(keys) + kSaltSize, kDerived, 0);
    if (!password.empty()) SecureZeroMemory(&password[0], password.size());
    if (Failed(s)) return CryptoFail();
    return Status();
}

Status AesCipher::Begin(const EntryRecord&, std::string& keys, std::string& header)
{
    CloseEntry();
    // Keys of any other size are taken as not prepared, and fresh ones are derived here.
    if (keys.size() != kSaltSize + kDerived) ZIP_TRY(Prepare(keys));
    const PUCHAR derived = Bytes(keys) + kSaltSize;
    const bool ok =
        !Failed(m_cng.GenerateSymmetricKey(m_aes, &m_key, Bytes(m_keyObject), ULONG(m_keyObject.size()), derived, kKeySize, 0)) &&
        !Failed(m_cng.CreateHash(m_hmac, &m_mac, Bytes(m_hashObject), ULONG(m_hashObject.size()), derived + kKeySize,
                                 kKeySize, 0));
    // The header is the salt and the verifier, 18 bytes; the check key adds the 32-byte HMAC key
    // at offset 48, for 50 bytes.
    header.assign(keys, 0, kSaltSize);
    header.append(keys, kSaltSize + 2 * kKeySize, kVerifierSize);
    if (!m_checkKey.empty()) SecureZeroMemory(&m_checkKey[0], m_checkKey.size());
    m_checkKey = header;
    m_checkKey.append(keys, kSaltSize + kKeySize, kKeySize);
    // The prepared keys are wiped and emptied, so a set serves one entry only.
    SecureZeroMemory(&keys[0], keys.size());
    keys.clear();
    if (!ok) return CryptoFail();

    // Starts each entry's counter at zero, so its first block is 1.
    std::memset(m_counter, 0, sizeof m_counter);
    m_blocks.clear();
    m_used = 0;
    return Status();
}

Status AesCipher::Refill(size_t wanted)
{
    // No more than the data needs: a small file must not pay for a whole
    // stream of blocks it never uses.
    const size_t size = std::min(kStream, (wanted + 15) / 16 * 16);
    m_blocks.resize(size);
    for (size_t at = 0; at < size; at += 16) {
        // The counter is little-endian and the first block uses 1.
        for (int i = 0; i < 16 && ++m_counter[i] == 0; ++i) {
        }
        std::memcpy(&m_blocks[at], m_counter, 16);
    }
    ULONG done = 0;
    if (Failed(m_cng.Encrypt(m_key, Bytes(m_blocks), ULONG(size), nullptr, nullptr, 0, Bytes(m_blocks), ULONG(size),
                             &done, 0)) ||
        done != size)
        return CryptoFail();
    m_used = 0;
    return Status();
}

Status AesCipher::Encrypt(char* data, size_t size)
{
    if (!m_key) return CryptoFail();
    for (size_t at = 0; at < size;) {
        // Key stream left over from the last call is used first; a refill is sized to the data
        // still to come.
        if (m_used == m_blocks.size()) ZIP_TRY(Refill(size - at));
        const size_t n = std::min(size - at, m_blocks.size() - m_used);
        const char* stream = &m_blocks[m_used];
        for (size_t i = 0; i < n; ++i) data[at + i] ^= stream[i];
        at += n;
        m_used += n;
    }
    // The HMAC covers the encrypted bytes, so the check can run over the file as written.
    if (size && Failed(m_cng.HashData(m_mac, reinterpret_cast<PUCHAR>(data), ULONG(size), 0))) return CryptoFail();
    return Status();
}

Status AesCipher::End(std::string& trailer)
{
    if (!m_mac) return CryptoFail();
    // SHA-1 gives 20 bytes; only the first kMacSize are kept.
    uint8_t mac[20];
    const bool ok = !Failed(m_cng.FinishHash(m_mac, mac, sizeof mac, 0));
    // The entry's key is destroyed here, so Encrypt and End fail until the next Begin.
    CloseEntry();
    if (!ok) return CryptoFail();
    trailer.assign(reinterpret_cast<const char*>(mac), kMacSize);
    return Status();
}

Status AesCipher::CheckStart(const std::string& checkKey, std::string& header)
{
    CloseCheck();
    // Expects the 50 bytes CheckKey gives: header, then HMAC key.
    if (checkKey.size() != HeaderSize() + kKeySize) return CryptoFail();
    std::string key = checkKey.substr(HeaderSize());  // the system wants it writable
    const bool ok = !Failed(m_cng.CreateHash(m_hmac, &m_check, Bytes(m_checkObject), ULONG(m_checkObject.size()),
                                             Bytes(key), kKeySize, 0));
    SecureZeroMemory(&key[0], key.size());
    if (!ok) return CryptoFail();
    header.assign(checkKey, 0, HeaderSize());
    return Status();
}

Status AesCipher::CheckData(const char* data, size_t size)
{
    if (!m_check || (size && Failed(m_cng.HashData(m_check, reinterpret_cast<PUCHAR>(const_cast<char*>(data)),
                                                    ULONG(size), 0))))
        return CryptoFail();
    return Status();
}

Status AesCipher::CheckEnd(std::string& trailer)
{
    uint8_t mac[20];
    const bool ok = m_check && !Failed(m_cng.FinishHash(m_check, mac, sizeof mac, 0));
    CloseCheck();
    if (!ok) return CryptoFail();
    trailer.assign(reinterpret_cast<const char*>(mac), kMacSize);
    return Status();
}
