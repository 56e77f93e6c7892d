#pragma once
// The rollback file kept beside an archive while entries are added to it:
// the archive's old directory and length, and what identifies that very
// archive, so the saved bytes are never written into any other file. Plain
// code over bytes; reading and writing the file is the caller's.

#include <cstddef>
#include <cstdint>
#include <string>

struct RollbackRecord {
    uint64_t start = 0;         // where the saved tail goes back
    uint64_t length = 0;        // the archive's old length
    uint64_t recordsSize = 0;   // the old central records at the head of the tail
    uint32_t volumeSerial = 0;  // the archive's identity on disk
    uint64_t fileIndex = 0;
    uint32_t sampleCrc = 0;     // of the bytes before start (see ArchiveIdentity)
    std::string tail;           // the old bytes from start to length
};

std::string EncodeRollback(const RollbackRecord& record);

// The same bytes for a tail held elsewhere as two pieces, first then second
// (record.tail unused), so a large directory is never copied to be saved:
// the file is head, first, second, trailer.
struct RollbackFrame {
    std::string head, trailer;
};
RollbackFrame FrameRollback(const RollbackRecord& record, const std::string& first, const std::string& second);

enum class RollbackParse {
    Ok,
    Incomplete,  // ours but cut short or garbled, as a crash while writing leaves it
    Foreign,     // not a rollback file this library can read
};

RollbackParse DecodeRollback(const char* data, size_t size, RollbackRecord& record);
