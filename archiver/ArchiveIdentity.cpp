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
    const uint64_t n = std::min(cut, kSample);
    std::string head(size_t(n), '\0'), tail(size_t(n), '\0');
    if (n) {
        ZIP_TRY(archive.ReadAt(0, &head[0], head.size()));
        ZIP_TRY(archive.ReadAt(cut - n, &tail[0], tail.size()));
    }
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(head.data()), uInt(head.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(tail.data()), uInt(tail.size()));
    identity.sampleCrc = uint32_t(crc);
    return Status();
}
