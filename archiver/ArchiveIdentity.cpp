/*
 * Ties an archive to its volume serial and file index plus a CRC-32 over its first and last bytes
 * up to the cut.
 */
#include "archiver/ArchiveIdentity.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint64_t kSample = 64 * 1024;

} // namespace

Status IdentifyArchive(OutputFile& archive, uint64_t cut, ArchiveIdentity& identity)
{
    identity = ArchiveIdentity();
    ZIP_TRY(archive.DiskIdentity(identity.volumeSerial, identity.fileIndex));
    // With a cut of 10 KiB, both samples are the same 10 KiB from 0; with 1 MiB, they are 0–64 KiB
    // and 960 KiB–1 MiB.
    const uint64_t n = std::min(cut, kSample);
    // One buffer for both samples: fresh memory is dear under Wine.
    std::string sample(size_t(n), '\0');
    uLong crc = crc32(0, nullptr, 0);
    for (const uint64_t at : {uint64_t(0), cut - n}) {
        // A cut of 0 reads nothing and leaves zlib's starting CRC.
        if (!n) break;
        ZIP_TRY(archive.ReadAt(at, &sample[0], sample.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(sample.data()), uInt(sample.size()));
    }
    identity.sampleCrc = uint32_t(crc);
    return Status();
}
