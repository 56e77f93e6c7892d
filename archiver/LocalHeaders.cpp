#include "archiver/LocalHeaders.h"

#include "archiver/ZipFormat.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace zipfmt;

namespace {

constexpr size_t kLocalCompSize = 18, kLocalSize32 = 22;

// Reads through a window, so the headers of many small entries, which lie
// close together, cost one read between them.
class WindowReader {
public:
    WindowReader(ArchiveSource& file, uint64_t limit) : m_file(file), m_limit(limit) {}

    // Exactly size bytes at position, all before the limit; false otherwise.
    Status Read(uint64_t position, size_t size, std::string& out)
    {
        if (position > m_limit || size > m_limit - position) return Status::Fail("項目が書庫の範囲を越えています");
        out.clear();
        if (size == 0) return Status();
        if (position < m_start || position + size > m_start + m_window.size()) {
            const size_t n = size_t(std::min<uint64_t>(std::max<size_t>(size, kWindow), m_limit - position));
            m_window.resize(n);
            ZIP_TRY(m_file.ReadAt(position, &m_window[0], n));
            m_start = position;
        }
        out.assign(m_window, size_t(position - m_start), size);
        return Status();
    }

private:
    static constexpr size_t kWindow = 256 * 1024;
    ArchiveSource& m_file;
    uint64_t m_limit;
    uint64_t m_start = 0;
    std::string m_window;
};

struct Span {
    uint64_t start, end;  // local header to the end of the data
    size_t entry;
};

// The local header of one entry agrees with its central record; span out.
Status CheckOne(WindowReader& reader, const CentralFields& central, Span& span)
{
    std::string header;
    ZIP_TRY(reader.Read(central.offset, kLocalSize, header));
    if (Get32(&header[0]) != kLocalSig) return Status::Fail("項目の位置に見出しがありません");
    const size_t nameLen = Get16(&header[kLocalNameLen]);
    const size_t extraLen = Get16(&header[kLocalExtraLen]);
    std::string rest;
    ZIP_TRY(reader.Read(central.offset + kLocalSize, nameLen + extraLen, rest));
    if (rest.compare(0, nameLen, central.name) != 0 || nameLen != central.name.size())
        return Status::Fail("見出しの名前が目次と違います");

    // Sizes that follow the data are only in the central record.
    if (!(Get16(&header[kLocalFlags]) & kFlagDescriptor)) {
        uint64_t compressed = Get32(&header[kLocalCompSize]);
        uint64_t size = Get32(&header[kLocalSize32]);
        if (compressed == kMax32 || size == kMax32) {
            const char* body;
            size_t length;
            if (!FindExtra(rest.data() + nameLen, extraLen, kExtraZip64, body, length))
                return Status::Fail("見出しの大きさが目次と違います");
            size_t at = 0;
            for (uint64_t* v : {&size, &compressed}) {
                if (*v != kMax32) continue;
                if (at + 8 > length) return Status::Fail("見出しの大きさが目次と違います");
                *v = Get64(body + at);
                at += 8;
            }
        }
        if (compressed != central.compressedSize || size != central.size)
            return Status::Fail("見出しの大きさが目次と違います");
    }
    span.start = central.offset;
    const uint64_t dataStart = central.offset + kLocalSize + nameLen + extraLen;
    std::string none;
    ZIP_TRY(reader.Read(dataStart, 0, none));
    if (central.compressedSize > UINT64_MAX - dataStart) return Status::Fail("項目が書庫の範囲を越えています");
    span.end = dataStart + central.compressedSize;
    return reader.Read(span.end, 0, none);
}

} // namespace

Status CheckLocalHeaders(ArchiveSource& file, const CentralDirectory& directory, size_t& badEntry)
{
    std::vector<Span> spans;
    spans.reserve(directory.entries.size());
    CentralFields f;
    for (size_t i = 0; i < directory.entries.size(); ++i) {
        const ExistingEntry& e = directory.entries[i];
        badEntry = i;
        if (!ReadCentralFields(directory.records.data() + e.at, e.size, f) || f.offset != e.offset)
            return Status::Fail("目次の記録が読めません");
        spans.push_back({f.offset, f.offset, i});
    }
    // In file order, so the reads go forward and neighbours can be compared.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    WindowReader reader(file, directory.start);
    for (size_t k = 0; k < spans.size(); ++k) {
        const ExistingEntry& e = directory.entries[spans[k].entry];
        badEntry = spans[k].entry;
        ReadCentralFields(directory.records.data() + e.at, e.size, f);
        ZIP_TRY(CheckOne(reader, f, spans[k]));
        if (k > 0 && spans[k].start < spans[k - 1].end) return Status::Fail("二つの項目が同じ場所を使っています");
    }
    return Status();
}
