// The archive reader on arbitrary bytes taken as a whole archive: the end
// record, the ZIP64 locator and end record, the central directory and the
// fields of every record (ZIP64, Unicode Path, AES).
// sources: archiver/DirectoryReader.cpp

#include "archiver/DirectoryReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
    }
    if (at != d.records.size()) abort();
    return 0;
}
