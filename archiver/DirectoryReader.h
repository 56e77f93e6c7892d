#pragma once
// Reading what another program may have written: the end records (ZIP64
// ones included), the central directory and the fields of its records. Plain
// code over any ArchiveSource; nothing here needs the system.

#include "archiver/ArchiveSource.h"
#include "archiver/Status.h"

#include <cstdint>
#include <string>
#include <vector>

struct ExistingEntry {
    size_t at = 0, size = 0;  // the central record, inside CentralDirectory::records
    uint64_t offset = 0;      // of the local header
};

struct CentralDirectory {
    uint64_t start = 0;   // first byte of the central directory: new entries go here
    std::string comment;
    std::string records;  // all central records, as found
    std::vector<ExistingEntry> entries;

    std::string Record(const ExistingEntry& e) const { return records.substr(e.at, e.size); }
    // The entry's name as its readers see it (into a reused buffer). Turning
    // stored bytes into UTF-16 needs the system's code page, so this one is
    // defined beside the writer.
    void Name(const ExistingEntry& e, std::wstring& name) const;
    // Bounds of that name's length in UTF-16 units, found without turning
    // it into text, so names that cannot match are passed over cheaply.
    void NameLength(const ExistingEntry& e, size_t& least, size_t& most) const;
};

// Fails on anything that is not a plain, single-part ZIP archive whose
// central directory directly follows the entries.
Status ReadCentralDirectory(ArchiveSource& file, CentralDirectory& directory);

// Where the central directory is, as the end records (ZIP64 ones included)
// say, without reading it: the first step of ReadCentralDirectory.
struct DirectoryLocation {
    uint64_t start = 0, size = 0, count = 0;
    std::string comment;
};
Status LocateCentralDirectory(ArchiveSource& file, DirectoryLocation& where);

// What one central record says, its ZIP64, Unicode Path and AES fields applied.
struct CentralFields {
    uint16_t flags = 0;
    uint16_t method = 0;         // the real one, also for AES entries
    bool aes = false;
    uint8_t aesStrength = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0, size = 0, offset = 0;
    std::string name;            // stored bytes
    bool hasUnicodeName = false; // a Unicode Path field that belongs to this very name
    std::string unicodeName;     // its UTF-8 text
};

// False when the record is cut short, a 0xFFFFFFFF value has no ZIP64 value,
// or an AES entry has no usable AES field.
bool ReadCentralFields(const char* record, size_t size, CentralFields& fields);

// The body of extra field id inside [extra, extra+size); false when absent
// or when the fields before it run past the end.
bool FindExtra(const char* extra, size_t size, uint16_t id, const char*& body, size_t& length);

// Moves a raw central record's local-header offset (ZIP64 field included).
bool SetRecordOffset(std::string& record, uint64_t offset);
