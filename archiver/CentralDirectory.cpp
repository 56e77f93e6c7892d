/*
 * Reads stored entry names and writes the central directory with its end records. Name and
 * NameLength both go through StoredName, which picks the name bytes and their code page: UTF-8
 * when the entry's flag says so or a matching Unicode path extra field holds them, otherwise the
 * ANSI code page. WriteCentralDirectory writes the old records byte for byte, then the new ones,
 * then the end records. It switches to ZIP64 end records when the count, size or offset needs
 * them. In test builds ChangeRecord then corrupts one record's CRC on disk.
 */
#include "archiver/CentralDirectory.h"

#include "archiver/FaultPoints.h"
#include "archiver/Reason.h"
#include "archiver/ZipFormat.h"

#include <windows.h>
#include <zlib.h>

using namespace zipfmt;

namespace {

// Pure ASCII is widened one byte per unit. Otherwise n bytes never yield more than n UTF-16 units,
// so a buffer of n is enough. If conversion fails, each byte is widened on its own.
void Widen(const char* s, size_t n, UINT codePage, std::wstring& out)
{
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(s[i]) < 0x80;
    if (ascii) {
        out.assign(s, s + n);
        return;
    }
    out.resize(n);
    const int got = MultiByteToWideChar(codePage, 0, s, int(n), &out[0], int(n));
    if (got > 0) out.resize(size_t(got));
    else out.assign(s, s + n);
}

// The bytes Name() turns into text, and their code page.
UINT StoredName(const std::string& records, const ExistingEntry& e, const char*& text, size_t& size)
{
    const char* r = &records[e.at];
    const size_t nameLen = Get16(r + kCentralNameLen);
    const char* stored = r + kCentralSize;
    const char* body;
    size_t length;
    text = stored;
    size = nameLen;
    if (Get16(r + kCentralFlags) & kFlagUtf8) return CP_UTF8;
    // The body is a version byte (1), the CRC-32 of the stored name, then the UTF-8 name. It is
    // used only while that CRC matches the stored name, so a name changed by a tool unaware of the
    // field falls back to the stored bytes.
    if (FindExtra(stored + nameLen, Get16(r + kCentralExtraLen), kExtraUnicodePath, body, length) && length >= 5 &&
        body[0] == 1 && Get32(body + 1) == uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stored), uInt(nameLen)))) {
        text = body + 5;
        size = length - 5;
        return CP_UTF8;
    }
    return CP_ACP;
}

// Test builds: record n (from 1) of the directory that starts at start gets
// another CRC on the disk, as a fault on the way there would leave it.
Status ChangeRecord(OutputFile& file, uint64_t start, uint64_t n, const std::string& oldRecords,
                    const std::vector<EntryRecord>& newRecords)
{
    std::string record;
    uint64_t at = start;
    size_t i = 0;
    // Each record is the fixed part plus its name, extra and comment lengths. n counts down across
    // the old records and then the new ones, while at tracks the record's offset in the file.
    while (i + kCentralSize <= oldRecords.size() && record.empty()) {
        const char* r = &oldRecords[i];
        const size_t size = kCentralSize + Get16(r + kCentralNameLen) + Get16(r + kCentralExtraLen) +
                            Get16(r + kCentralCommentLen);
        if (--n == 0) record = oldRecords.substr(i, size);
        else at += size;
        i += size;
    }
    for (const EntryRecord& e : newRecords) {
        if (!record.empty()) break;
        std::string r = CentralRecord(e);
        if (--n == 0) record = r;
        else at += r.size();
    }
    // n beyond the last record changes nothing.
    if (record.empty()) return Status();
    const uint64_t end = file.Position();
    std::string crc = record.substr(kCentralCrc, 4);
    for (char& c : crc) c = char(~c);
    ZIP_TRY(file.Seek(at + kCentralCrc));
    ZIP_TRY(file.Write(crc));
    return file.Seek(end);
}

} // namespace

void CentralDirectory::Name(const ExistingEntry& e, std::wstring& name) const
{
    const char* text;
    size_t size;
    const UINT codePage = StoredName(records, e, text, size);
    Widen(text, size, codePage, name);
}

void CentralDirectory::NameLength(const ExistingEntry& e, size_t& least, size_t& most) const
{
    const char* text;
    size_t size;
    StoredName(records, e, text, size);
    // A byte below 0x80 after another such byte stands alone in UTF-8 and in
    // every code page Windows runs in; any other byte may share its character
    // with up to three more. No byte makes more than one UTF-16 unit.
    size_t alone = 0;
    for (size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x80 && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80))
            ++alone;
    // Example: bytes 'a','b',0xE3,0x81,0x82 give alone = 2, and the three others make at least
    // (3+3)/4 = 1 unit, so least = 3 and most = 5.
    least = alone + (size - alone + 3) / 4;
    most = size;
}

Status WriteCentralDirectory(OutputFile& file, const std::string& oldRecords, uint64_t oldCount,
                             const std::vector<EntryRecord>& newRecords, const std::string& comment)
{
    if (fault::Hit("directory")) return reason::Fail("書庫に書き込めません", file.Shown(), ERROR_DISK_FULL);
    const uint64_t start = file.Position();
    ZIP_TRY(file.Write(oldRecords));
    for (const EntryRecord& r : newRecords) ZIP_TRY(file.Write(CentralRecord(r)));
    const uint64_t end = file.Position();
    const uint64_t count = oldCount + newRecords.size();
    const uint64_t size = end - start;
    // Example: 65535 entries reach kMax16, so the classic fields hold the marker and the real
    // values go in the ZIP64 record.
    const bool zip64 = count >= kMax16 || size >= kMax32 || start >= kMax32;

    std::string s;
    if (zip64) {
        Put32(s, kEnd64Sig);
        // The ZIP64 record's size excludes its own signature and size field, the 12 bytes
        // subtracted.
        Put64(s, kEnd64Size - 12);
        Put16(s, uint16_t(kHostDos << 8 | kVersionZip64));
        Put16(s, kVersionZip64);
        Put32(s, 0);
        Put32(s, 0);
        Put64(s, count);
        Put64(s, count);
        Put64(s, size);
        Put64(s, start);
        Put32(s, kEnd64LocatorSig);
        // The locator points at end, where the ZIP64 record begins, on disk 0 of 1 disk.
        Put32(s, 0);
        Put64(s, end);
        Put32(s, 1);
    }
    Put32(s, kEndSig);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, count >= kMax16 ? kMax16 : uint16_t(count));
    Put16(s, count >= kMax16 ? kMax16 : uint16_t(count));
    Put32(s, size >= kMax32 ? kMax32 : uint32_t(size));
    Put32(s, start >= kMax32 ? kMax32 : uint32_t(start));
    Put16(s, uint16_t(comment.size()));
    s += comment;
    ZIP_TRY(file.Write(s));
    // Take gives the record to change, counted from 1; zero means none.
    if (const uint64_t n = fault::Take("record")) return ChangeRecord(file, start, n, oldRecords, newRecords);
    return Status();
}
