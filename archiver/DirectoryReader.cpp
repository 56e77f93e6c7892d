/*
 * Reads an existing archive's directory so entries can be appended after its records.
 * LocateCentralDirectory scans the file tail for the end record, follows a ZIP64 locator when one
 * is present, and requires the directory to end exactly where the end records begin.
 * ReadCentralDirectory loads all records in one read, and ParseRecords splits them into
 * ExistingEntry spans with their local-header offsets. ReadCentralFields decodes one record with
 * its ZIP64, Unicode Path and AES extras. SetRecordOffset rewrites a record's offset in place.
 */
#include "archiver/DirectoryReader.h"

#include "archiver/ZipFormat.h"

#include <zlib.h>

#include <algorithm>

using namespace zipfmt;

namespace {

const Status kNotZip = Status::Fail("出力先のファイルは ZIP 書庫ではないか、壊れています");
const char kSplit[] = "分割された書庫には追加できません";

// Position of the local-header offset inside the ZIP64 field of the record
// at 'at' in s, or 0.
size_t Zip64OffsetAt(const std::string& s, size_t at)
{
    // The ZIP64 body holds size, compressed size and offset, each present only when its 32-bit
    // field is 0xFFFFFFFF. With both sizes maxed, the offset sits 16 bytes into the body, so the
    // body must be at least 24 bytes long.
    const char* r = &s[at];
    const size_t nameLen = Get16(r + kCentralNameLen);
    const size_t extraLen = Get16(r + kCentralExtraLen);
    const char* body;
    size_t length;
    if (!FindExtra(r + kCentralSize + nameLen, extraLen, kExtraZip64, body, length)) return 0;
    size_t skip = 0;
    if (Get32(r + kCentralSize32) == kMax32) skip += 8;
    if (Get32(r + kCentralCompSize) == kMax32) skip += 8;
    if (skip + 8 > length) return 0;
    // Returns a position inside s. It can never be 0 for a found field, because the body follows
    // the fixed record part, which is why 0 can mean absent.
    return size_t(body - s.data()) + skip;
}

Status ParseRecords(uint64_t count, CentralDirectory& directory)
{
    const std::string& cd = directory.records;
    directory.entries.reserve(size_t(count));
    size_t at = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // Each record's fixed part, and then its full length, is checked against the bytes read
        // before any field is used.
        if (at + kCentralSize > cd.size() || Get32(&cd[at]) != kCentralSig) return kNotZip;
        const char* r = &cd[at];
        const size_t total = kCentralSize + Get16(r + kCentralNameLen) + Get16(r + kCentralExtraLen) +
                             Get16(r + kCentralCommentLen);
        if (at + total > cd.size()) return kNotZip;
        // Disk number 0 or 0xFFFF passes. Any other value means the entry lies in another part of
        // a split archive.
        if (Get16(r + kCentralDisk) != 0 && Get16(r + kCentralDisk) != kMax16) return Status::Fail(kSplit);
        ExistingEntry e;
        e.at = at;
        e.size = total;
        e.offset = Get32(r + kCentralOffset);
        if (e.offset == kMax32) {
            const size_t z = Zip64OffsetAt(cd, at);
            if (!z) return kNotZip;
            e.offset = Get64(&cd[z]);
        }
        // New entries are written from start on, so an offset at or past it cannot point to an
        // existing local header.
        if (e.offset >= directory.start) return kNotZip;
        directory.entries.push_back(e);
        at += total;
    }
    // Bytes left over after the counted records make the archive fail as well.
    if (at != cd.size()) return kNotZip;
    return Status();
}

} // namespace

bool FindExtra(const char* extra, size_t size, uint16_t id, const char*& body, size_t& length)
{
    // Each extra field is a 2-byte id, a 2-byte length and a body. A field that runs past size
    // ends the search with false.
    for (size_t at = 0; at + 4 <= size;) {
        const uint16_t fid = Get16(extra + at);
        const size_t len = Get16(extra + at + 2);
        if (at + 4 + len > size) return false;
        if (fid == id) {
            body = extra + at + 4;
            length = len;
            return true;
        }
        at += 4 + len;
    }
    return false;
}

Status LocateCentralDirectory(ArchiveSource& file, DirectoryLocation& where)
{
    where = DirectoryLocation();
    const uint64_t size = file.Size();
    if (size < kEndSize) return kNotZip;
    // The window covers the end record plus the longest possible comment; a smaller file is read
    // whole.
    const size_t window = size_t(std::min<uint64_t>(size, kEndSize + kMaxComment));
    std::string tail(window, '\0');
    ZIP_TRY(file.ReadAt(size - window, &tail[0], window));

    // The end record whose comment reaches exactly to the end of the file.
    size_t end = std::string::npos;
    // The search runs backward from the last offset where a whole end record fits. For a file with
    // no comment, the record must start at window - 22, so that 22 + 0 + at == window.
    for (size_t at = window - kEndSize + 1; at-- > 0;) {
        if (Get32(&tail[at]) == kEndSig && at + kEndSize + Get16(&tail[at + 20]) == window) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return kNotZip;
    const uint64_t endPos = size - window + end;
    const char* e = &tail[end];
    where.comment = tail.substr(end + kEndSize);
    uint64_t count = Get16(e + 10);
    uint64_t cdSize = Get32(e + 12);
    uint64_t cdOffset = Get32(e + 16);
    uint64_t cdEnd = endPos;
    // These are the disk fields. Nonzero values pass only when the first one is 0xFFFF.
    if (Get16(e + 4) != 0 || Get16(e + 6) != 0) {
        if (Get16(e + 4) != kMax16) return Status::Fail(kSplit);
    }

    // The ZIP64 locator sits right before the end record, so it is read only when the file has
    // room for it.
    if (endPos >= kEnd64LocatorSize) {
        char locator[kEnd64LocatorSize];
        ZIP_TRY(file.ReadAt(endPos - kEnd64LocatorSize, locator, sizeof locator));
        if (Get32(locator) == kEnd64LocatorSig) {
            const uint64_t at = Get64(locator + 8);
            char rec[kEnd64Size];
            // Compared without adding: a locator pointing near 2^64 must not wrap into the file.
            const uint64_t limit = endPos - kEnd64LocatorSize;
            // For example, with limit = 1000 and at = 990, the 10 bytes left are fewer than a
            // ZIP64 end record needs, so the archive is refused.
            if (at > limit || kEnd64Size > limit - at) return kNotZip;
            ZIP_TRY(file.ReadAt(at, rec, sizeof rec));
            if (Get32(rec) != kEnd64Sig) return kNotZip;
            // These are the ZIP64 record's own disk fields.
            if (Get32(rec + 16) != 0 || Get32(rec + 20) != 0) return Status::Fail(kSplit);
            count = Get64(rec + 32);
            cdSize = Get64(rec + 40);
            cdOffset = Get64(rec + 48);
            // The directory now has to end at the ZIP64 end record. The check below also caps it
            // at 2^30 bytes and allows at most one entry per minimal record size.
            cdEnd = at;
        }
    }
    // The directory ends where the end records begin; the sum is never formed,
    // so an offset near 2^64 cannot wrap round to a match.
    if (cdSize > cdEnd || cdOffset != cdEnd - cdSize || cdSize > (1u << 30) || count > cdSize / kCentralSize)
        return kNotZip;
    where.start = cdOffset;
    where.size = cdSize;
    where.count = count;
    return Status();
}

Status ReadCentralDirectory(ArchiveSource& file, CentralDirectory& directory)
{
    directory = CentralDirectory();
    DirectoryLocation where;
    ZIP_TRY(LocateCentralDirectory(file, where));
    directory.start = where.start;
    // swap hands over the comment without copying it.
    directory.comment.swap(where.comment);
    directory.records.resize(size_t(where.size));
    // An empty directory is not read. For example, an archive holding only an end record yields no
    // entries, and its start is where new entries begin.
    if (where.size) ZIP_TRY(file.ReadAt(where.start, &directory.records[0], directory.records.size()));
    return ParseRecords(where.count, directory);
}

bool ReadCentralFields(const char* r, size_t size, CentralFields& f)
{
    // The strings keep their memory for the next record: one is read per entry.
    std::string keptName = std::move(f.name), keptUnicode = std::move(f.unicodeName);
    // The saved strings go back in after the reset and are then cleared, so they keep their
    // capacity but not their text.
    f = CentralFields();
    f.name = std::move(keptName);
    f.unicodeName = std::move(keptUnicode);
    f.name.clear();
    f.unicodeName.clear();
    // The fixed part, the name and the extra must fit in size; the comment length is not checked
    // here.
    if (size < kCentralSize || Get32(r) != kCentralSig) return false;
    const size_t nameLen = Get16(r + kCentralNameLen);
    const size_t extraLen = Get16(r + kCentralExtraLen);
    if (kCentralSize + nameLen + extraLen > size) return false;
    f.flags = Get16(r + kCentralFlags);
    f.method = Get16(r + kCentralMethod);
    f.crc = Get32(r + kCentralCrc);
    f.compressedSize = Get32(r + kCentralCompSize);
    f.size = Get32(r + kCentralSize32);
    f.offset = Get32(r + kCentralOffset);
    const char* name = r + kCentralSize;
    const char* extra = name + nameLen;
    f.name.assign(name, nameLen);

    // ZIP64 values come in a fixed order, each only where the record has 0xFFFFFFFF.
    const char* body;
    size_t length;
    // For example, when only the offset is 0xFFFFFFFF, the first 8 bytes of the ZIP64 body are the
    // offset.
    if (f.size == kMax32 || f.compressedSize == kMax32 || f.offset == kMax32) {
        if (!FindExtra(extra, extraLen, kExtraZip64, body, length)) return false;
        size_t at = 0;
        for (uint64_t* v : {&f.size, &f.compressedSize, &f.offset}) {
            if (*v != kMax32) continue;
            if (at + 8 > length) return false;
            *v = Get64(body + at);
            at += 8;
        }
    }
    // A Unicode Path field counts only when it is version 1 and its CRC matches the stored name
    // bytes. A field whose CRC differs from this name is ignored.
    if (FindExtra(extra, extraLen, kExtraUnicodePath, body, length) && length >= 5 && body[0] == 1 &&
        Get32(body + 1) == uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(nameLen)))) {
        f.hasUnicodeName = true;
        f.unicodeName.assign(body + 5, length - 5);
    }
    // For AES the record's method is the AES marker. The real method is in the AES field at body+5
    // and the strength at body[4].
    if (f.method == kMethodAes) {
        if (!FindExtra(extra, extraLen, kExtraAes, body, length) || length < 7 || body[2] != 'A' || body[3] != 'E')
            return false;
        f.aes = true;
        f.aesStrength = static_cast<uint8_t>(body[4]);
        f.method = Get16(body + 5);
    }
    return true;
}

bool SetRecordOffset(std::string& record, uint64_t offset)
{
    // The offset inside the ZIP64 field is overwritten as 8 little-endian bytes, so the record's
    // length does not change.
    if (Get32(&record[kCentralOffset]) == kMax32) {
        const size_t z = Zip64OffsetAt(record, 0);
        if (!z) return false;
        for (int i = 0; i < 8; ++i) record[z + i] = char((offset >> (8 * i)) & 0xFF);
        return true;
    }
    // A record with no ZIP64 slot cannot take an offset of 0xFFFFFFFF or more, because that value
    // itself marks ZIP64. The record is left unchanged.
    if (offset >= kMax32) return false;
    Set32(record, kCentralOffset, uint32_t(offset));
    return true;
}
