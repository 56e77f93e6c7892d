#pragma once
// What ties a rollback file to the one archive it was made for: the file's
// identity on its volume and a checksum of bytes that an append never
// touches, those before the cut.

#include "archiver/OutputFile.h"
#include "archiver/Status.h"

#include <cstdint>

struct ArchiveIdentity {
    uint32_t volumeSerial = 0;
    uint64_t fileIndex = 0;
    uint32_t sampleCrc = 0;

    bool operator==(const ArchiveIdentity& o) const
    {
        return volumeSerial == o.volumeSerial && fileIndex == o.fileIndex && sampleCrc == o.sampleCrc;
    }
};

// The identity of archive with the cut at cut (at most its size). Reading
// the whole of a large archive would cost as much as packing, so the
// checksum covers its first and last 64 KiB before the cut.
Status IdentifyArchive(OutputFile& archive, uint64_t cut, ArchiveIdentity& identity);
