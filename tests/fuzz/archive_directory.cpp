// The archive reader on arbitrary bytes taken as a whole archive: the end
// record, the ZIP64 locator and end record, the central directory, the
// fields of every record (ZIP64, Unicode Path, AES), and the check of every
// local header against its record that comes before adding to an archive.
// sources: archiver/DirectoryReader.cpp archiver/LocalHeaders.cpp

#include "archiver/DirectoryReader.h"
#include "archiver/LocalHeaders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A reader that checks its positions never asks for bytes the file lacks:
// on disk such a read fails with the system's words, not "damaged".
class StrictSource : public MemorySource {
public:
    using MemorySource::MemorySource;
    Status ReadAt(uint64_t position, void* data, size_t size) override
    {
        const Status s = MemorySource::ReadAt(position, data, size);
        if (!s) abort();
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    StrictSource source(bytes);
    CentralDirectory d;
    if (!ReadCentralDirectory(source, d)) return 0;

    // What was accepted lies inside the file: the directory as found there,
    // the comment at its very end, every local header before the directory.
    if (d.start > size || d.records.size() > size - d.start) abort();
    if (bytes.compare(size_t(d.start), d.records.size(), d.records) != 0) abort();
    if (d.comment.size() > size || bytes.compare(size - d.comment.size(), d.comment.size(), d.comment) != 0) abort();

    // The records follow each other from the first byte to the last.
    size_t at = 0;
    for (const ExistingEntry& e : d.entries) {
        if (e.at != at || e.size < 46 || e.size > d.records.size() - at || e.offset >= d.start) abort();
        at += e.size;
        const std::string record = d.Record(e);
        CentralFields f;
        const bool readable = ReadCentralFields(record.data(), record.size(), f);
        if (readable && f.offset != e.offset) abort();
        if (readable && record.compare(46, f.name.size(), f.name) != 0) abort();

        // An offset moved reads back moved, and moving it back restores the record.
        std::string moved = record;
        const uint64_t elsewhere = e.offset ^ 0x5A5A;
        if (SetRecordOffset(moved, elsewhere)) {
            CentralFields g;
            if (readable && (!ReadCentralFields(moved.data(), moved.size(), g) || g.offset != elsewhere)) abort();
            if (!SetRecordOffset(moved, e.offset) || moved != record) abort();
        }
        // An offset past 4 GiB fits only a record with a ZIP64 offset; a refusal changes nothing.
        const uint64_t far = (uint64_t(1) << 32) + e.offset;
        if (SetRecordOffset(moved, far)) {
            CentralFields g;
            if (readable && (!ReadCentralFields(moved.data(), moved.size(), g) || g.offset != far)) abort();
        } else if (moved != record) {
            abort();
        }
    }
    if (at != d.records.size()) abort();

    // Entries that pass the check each start with a local header and share no bytes.
    size_t bad = 0;
    if (!CheckLocalHeaders(source, d, bad)) {
        if (bad >= d.entries.size()) abort();
        return 0;
    }
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // local header to the end of the data
    for (const ExistingEntry& e : d.entries) {
        const std::string record = d.Record(e);
        CentralFields f;
        if (!ReadCentralFields(record.data(), record.size(), f)) abort();
        if (bytes.compare(size_t(e.offset), 4, "PK\x03\x04") != 0) abort();
        const uint64_t data = e.offset + 30 + (uint8_t(bytes[e.offset + 26]) | uint8_t(bytes[e.offset + 27]) << 8) +
                              (uint8_t(bytes[e.offset + 28]) | uint8_t(bytes[e.offset + 29]) << 8);
        if (data > d.start || f.compressedSize > d.start - data) abort();
        spans.emplace_back(e.offset, data + f.compressedSize);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) abort();
    return 0;
}
