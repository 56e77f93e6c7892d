#include "archiver/LocalHeaders.h"

#include "archiver/ZipFormat.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace zipfmt;

namespace {

constexpr size_t kLocalCompSize = 18, kLocalSize32 = 22;

// Reads through a window, so the headers of many small entries, which lie
// close together, cost one read between them. A window ends with the last
// header it can take in: the data after it would be copied for nothing.
// Under Wine copying the data between headers weighs as much as the reads:
// on a 150 MB archive of 7,700 entries 128 KiB did best, ahead of 64 and 256.
class WindowReader {
public:
    WindowReader(ArchiveSource& file, uint64_t limit) : m_file(file), m_limit(limit) {}

    // Exactly size bytes at position, all before the limit, pointed to in the
    // window until the next read; a read runs on to reach (when it can).
    Status Read(uint64_t position, size_t size, uint64_t reach, const char*& data)
    {
        if (position > m_limit || size > m_limit - position) return Status::Fail("項目が書庫の範囲を越えています");
        if (position < m_start || position + size > m_start + m_size) {
            const uint64_t end = std::min(std::max(position + size, reach), m_limit);
            m_size = size_t(end - position);
            if (m_capacity < m_size) {
                // Left unfilled: a page costs only once something is read into it.
                m_capacity = std::max(m_size, kWindow);
                m_window.reset(new char[m_capacity]);
            }
            if (m_size) ZIP_TRY(m_file.ReadAt(position, m_window.get(), m_size));
            m_start = position;
        }
        data = m_window.get() + (position - m_start);
        return Status();
    }
    Status Within(uint64_t position) const
    {
        return position > m_limit ? Status::Fail("項目が書庫の範囲を越えています") : Status();
    }

    static constexpr size_t kWindow = 128 * 1024;

private:
    ArchiveSource& m_file;
    uint64_t m_limit;
    uint64_t m_start = 0;
    size_t m_size = 0;
    size_t m_capacity = 0;
    std::unique_ptr<char[]> m_window;
};

struct Span {
    uint64_t start, end;  // local header to the end of the data
    size_t entry;
    size_t guess;         // of the local header's length: the central record's name and extra, and room
};

// Local extra fields often run a little longer than the central ones.
constexpr size_t kExtraRoom = 64;

// The local header of one entry agrees with its central record; span out.
Status CheckOne(WindowReader& reader, const CentralFields& central, uint64_t reach, Span& span)
{
    const char* header = nullptr;
    ZIP_TRY(reader.Read(central.offset, kLocalSize, reach, header));
    if (Get32(header) != kLocalSig) return Status::Fail("項目の位置に見出しがありません");
    const size_t nameLen = Get16(header + kLocalNameLen);
    const size_t extraLen = Get16(header + kLocalExtraLen);
    const uint16_t flags = Get16(header + kLocalFlags);
    uint64_t compressed = Get32(header + kLocalCompSize);
    uint64_t size = Get32(header + kLocalSize32);
    const char* rest;
    ZIP_TRY(reader.Read(central.offset + kLocalSize, nameLen + extraLen, reach, rest));
    if (nameLen != central.name.size() || central.name.compare(0, nameLen, rest, nameLen) != 0)
        return Status::Fail("見出しの名前が目次と違います");

    // Sizes that follow the data are only in the central record.
    if (!(flags & kFlagDescriptor)) {
        if (compressed == kMax32 || size == kMax32) {
            const char* body;
            size_t length;
            if (!FindExtra(rest + nameLen, extraLen, kExtraZip64, body, length))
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
    ZIP_TRY(reader.Within(dataStart));
    if (central.compressedSize > UINT64_MAX - dataStart) return Status::Fail("項目が書庫の範囲を越えています");
    span.end = dataStart + central.compressedSize;
    return reader.Within(span.end);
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
        const char* r = directory.records.data() + e.at;
        const size_t guess = kLocalSize + Get16(r + kCentralNameLen) + Get16(r + kCentralExtraLen) + kExtraRoom;
        spans.push_back({f.offset, f.offset, i, guess});
    }
    // In file order, so the reads go forward and neighbours can be compared.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    WindowReader reader(file, directory.start);
    size_t last = 0;  // the furthest header the current reach takes in
    uint64_t reach = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        if (k == 0 || k > last) {
            // A new window from this header: as many of the next ones as fit.
            last = k;
            reach = spans[k].start + spans[k].guess;
            while (last + 1 < spans.size() &&
                   spans[last + 1].start + spans[last + 1].guess - spans[k].start <= WindowReader::kWindow) {
                ++last;
                reach = std::max(reach, spans[last].start + spans[last].guess);
            }
        }
        const ExistingEntry& e = directory.entries[spans[k].entry];
        badEntry = spans[k].entry;
        ReadCentralFields(directory.records.data() + e.at, e.size, f);
        ZIP_TRY(CheckOne(reader, f, reach, spans[k]));
        if (k > 0 && spans[k].start < spans[k - 1].end) return Status::Fail("二つの項目が同じ場所を使っています");
    }
    return Status();
}
