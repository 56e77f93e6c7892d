/*
 * Frames a rollback record as bytes and reads it back: a 56-byte header (magic, then the record's
 * fields and the tail's size), the saved tail, and a 4-byte trailer holding the CRC-32 of
 * everything before it. FrameRollback builds the head and trailer for a tail given as two pieces.
 * EncodeRollback is the same frame with the tail in one piece, joined in memory. DecodeRollback
 * checks the magic, the size and the CRC before it trusts any field, then checks that the fields
 * agree with each other.
 */
#include "archiver/RollbackRecord.h"

#include "archiver/ZipFormat.h"

#include <zlib.h>

#include <cstring>

using namespace zipfmt;

namespace {

const char kMagic[] = "ZJRB0002";
constexpr size_t kMagicSize = 8;
// Magic, start, length, records size, volume serial, file index, sample CRC, tail size.
constexpr size_t kHeaderSize = kMagicSize + 8 + 8 + 8 + 4 + 8 + 4 + 8;

uint32_t Crc(uLong crc, const char* data, size_t size)
{
    while (size > 0) {
        // zlib's crc32 takes a uInt length, so the data goes in at most 2^30 bytes per call; a 3
        // GiB tail takes three calls.
        const uInt n = uInt(size < (1u << 30) ? size : (1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), n);
        data += n;
        size -= n;
    }
    return uint32_t(crc);
}

// A fresh CRC starts from the value crc32(0, nullptr, 0) returns.
uint32_t Crc(const char* data, size_t size) { return Crc(crc32(0, nullptr, 0), data, size); }

} // namespace

RollbackFrame FrameRollback(const RollbackRecord& r, const std::string& first, const std::string& second)
{
    RollbackFrame f;
    std::string& s = f.head;
    s.assign(kMagic, kMagicSize);
    Put64(s, r.start);
    Put64(s, r.length);
    Put64(s, r.recordsSize);
    Put32(s, r.volumeSerial);
    Put64(s, r.fileIndex);
    Put32(s, r.sampleCrc);
    // The size written is the sum of both pieces, so the decoder's check against body -
    // kHeaderSize holds however the tail was split.
    Put64(s, first.size() + second.size());
    // The CRC runs over the head, first and second in file order, so the trailer equals what
    // DecodeRollback computes over all bytes before it.
    uint32_t crc = Crc(s.data(), s.size());
    crc = Crc(crc, first.data(), first.size());
    crc = Crc(crc, second.data(), second.size());
    Put32(f.trailer, crc);
    return f;
}

std::string EncodeRollback(const RollbackRecord& r)
{
    const RollbackFrame f = FrameRollback(r, r.tail, std::string());
    return f.head + r.tail + f.trailer;
}

RollbackParse DecodeRollback(const char* data, size_t size, RollbackRecord& r)
{
    // A crash while the file was being written leaves any prefix of it.
    if (size == 0) return RollbackParse::Incomplete;
    // Only as much magic as the data holds is compared: a file cut off inside a matching magic is
    // not Foreign and fails below as Incomplete.
    const size_t magic = size < kMagicSize ? size : kMagicSize;
    if (std::memcmp(data, kMagic, magic) != 0) return RollbackParse::Foreign;
    // 56 header bytes plus the 4-byte CRC: a whole file is at least 60 bytes.
    if (size < kHeaderSize + 4) return RollbackParse::Incomplete;
    const size_t body = size - 4;
    // A CRC mismatch is taken for a torn write and reported as Incomplete.
    if (Get32(data + body) != Crc(data, body)) return RollbackParse::Incomplete;

    // Field offsets after the magic: start 0, length 8, recordsSize 16, volumeSerial 24, fileIndex
    // 28, sampleCrc 36, tail size 40; 8 + 40 + 8 = 56.
    const char* p = data + kMagicSize;
    r.start = Get64(p);
    r.length = Get64(p + 8);
    r.recordsSize = Get64(p + 16);
    r.volumeSerial = Get32(p + 24);
    r.fileIndex = Get64(p + 28);
    r.sampleCrc = Get32(p + 36);
    const uint64_t tailSize = Get64(p + 40);
    // Whole and checked, yet not what a writer of this format makes.
    if (tailSize != body - kHeaderSize || r.start > r.length || r.length - r.start != tailSize ||
        r.recordsSize > tailSize)
        return RollbackParse::Foreign;
    r.tail.assign(data + kHeaderSize, size_t(tailSize));
    return RollbackParse::Ok;
}
