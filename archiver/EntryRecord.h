#pragma once
// What the archive records about one entry, and the bytes of its local
// header, central record and data descriptor.

#include <cstdint>
#include <string>

struct EntryRecord {
    std::string name;            // stored bytes: ANSI, or UTF-8 with the flag
    std::string unicodeName;     // UTF-8 for the Unicode Path field; "" for plain ASCII names
    uint16_t flags = 0;
    uint16_t method = 0;          // the real one, also for AES entries
    bool aes = false;             // AE-2: method 99, 0x9901 field, CRC not stored
    uint16_t dosTime = 0, dosDate = 0;
    bool hasUnixTime = false;
    int32_t unixTime = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;  // with what encryption adds
    uint64_t size = 0;
    uint64_t offset = 0;          // of the local header
    uint32_t attributes = 0;      // DOS attributes
    bool large = false;           // sizes may pass 4 GiB: ZIP64 sizes in the local header
};

// Local header; with the descriptor flag CRC and sizes are left zero.
std::string LocalHeader(const EntryRecord& e);
std::string CentralRecord(const EntryRecord& e);
// CRC and sizes after the data, for entries with the descriptor flag.
std::string DataDescriptor(const EntryRecord& e);

// Sets name, unicodeName and the UTF-8 flag from a UTF-16 entry name: the
// ANSI form with the Unicode Path field, or with utf8 (and whenever the ANSI
// form cannot hold the name) UTF-8 alone, flagged. Plain ASCII is stored as
// it is, unflagged. False for a name with half a surrogate pair, which has
// no exact form in either.
bool SetEntryName(EntryRecord& e, const std::wstring& name, bool utf8 = false);
