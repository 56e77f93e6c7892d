#include "archiver/ArchiveCheck.h"

#include "archiver/DirectoryReader.h"
#include "archiver/Reason.h"
#include "archiver/ZipFormat.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace zipfmt;

namespace {

// Reads the file forward through a window, so that the many records or
// small entries that lie together cost one read between them. The window
// stays below the size the heap hands out as fresh memory from the system
// (under Wine a page fault per page: reading a large directory into one
// buffer of its own cost more than the reading).
class ForwardReader {
public:
    ForwardReader(OutputFile& file, uint64_t limit) : m_file(file), m_limit(limit), m_window(new char[kWindow]) {}

    // size bytes at position (at most kWindow), all before the limit.
    Status Read(uint64_t position, size_t size, const char*& data)
    {
        if (size > kWindow || position > m_limit || size > m_limit - position)
            return Status::Fail("書いた項目が書庫の範囲を越えています");
        if (position < m_start || position + size > m_start + m_size) {
            m_start = position;
            m_size = size_t(std::min<uint64_t>(kWindow, m_limit - position));
            ZIP_TRY(m_file.ReadAt(position, m_window.get(), m_size));
        }
        data = m_window.get() + (position - m_start);
        return Status();
    }

    static constexpr size_t kWindow = 256 * 1024;

private:
    OutputFile& m_file;
    uint64_t m_limit;
    uint64_t m_start = 0;
    size_t m_size = 0;
    std::unique_ptr<char[]> m_window;
};

// Where one entry's stored data begins, from its local header as written.
Status DataStart(ForwardReader& reader, const EntryRecord& r, uint64_t& start)
{
    const char* header = nullptr;
    ZIP_TRY(reader.Read(r.offset, kLocalSize, header));
    if (Get32(header) != kLocalSig) return Status::Fail("書いた項目の位置に見出しがありません");
    start = r.offset + kLocalSize + Get16(header + kLocalNameLen) + Get16(header + kLocalExtraLen);
    return Status();
}

// The data as written against the code the cipher makes of it again; on
// failure, what is wrong.
Status Authenticate(ForwardReader& reader, EntryCipher& cipher, const AuthenticatedEntry& e)
{
    const EntryRecord& r = *e.record;
    uint64_t at = 0;
    std::string header, trailer;
    const char* bytes = nullptr;
    ZIP_TRY(DataStart(reader, r, at));
    ZIP_TRY(cipher.CheckStart(e.key, header));
    const uint64_t overhead = header.size() + cipher.TrailerSize();
    if (r.compressedSize < overhead) return Status::Fail("書いた項目が暗号化の見出しより短くなっています");
    ZIP_TRY(reader.Read(at, header.size(), bytes));
    if (header.compare(0, header.size(), bytes, header.size()) != 0)
        return Status::Fail("読み返した AES の見出しが書いたものと違います");
    at += header.size();
    for (uint64_t left = r.compressedSize - overhead; left > 0;) {
        const size_t n = size_t(std::min<uint64_t>(left, ForwardReader::kWindow));
        ZIP_TRY(reader.Read(at, n, bytes));
        ZIP_TRY(cipher.CheckData(bytes, n));
        at += n;
        left -= n;
    }
    ZIP_TRY(cipher.CheckEnd(trailer));
    ZIP_TRY(reader.Read(at, trailer.size(), bytes));
    if (trailer.compare(0, trailer.size(), bytes, trailer.size()) != 0)
        return Status::Fail("AES の認証コードが読み返したデータと一致しません");
    return Status();
}

// What differs between a new record as read and the entry it was meant for.
const char* Difference(const CentralFields& f, const EntryRecord& r)
{
    if (f.name != r.name || f.hasUnicodeName != !r.unicodeName.empty() || f.unicodeName != r.unicodeName)
        return "読み返した目次の名前が書いたものと違います";
    if (f.offset != r.offset) return "読み返した目次の項目の位置が書いたものと違います";
    if (f.size != r.size || f.compressedSize != r.compressedSize)
        return "読み返した目次の大きさが書いたものと違います";
    if (f.crc != (r.aes ? 0 : r.crc)) return "読み返した目次の CRC が書いたものと違います";
    if (f.method != r.method || f.aes != r.aes || f.flags != r.flags)
        return "読み返した目次の圧縮方式か暗号化の記録が書いたものと違います";
    return nullptr;
}

// The name in the old record that holds byte k of the old records.
std::wstring OldRecordName(const std::string& old, size_t k)
{
    size_t at = 0, size = 0;
    while (at + kCentralSize <= old.size()) {
        const char* r = &old[at];
        size = kCentralSize + Get16(r + kCentralNameLen) + Get16(r + kCentralExtraLen) + Get16(r + kCentralCommentLen);
        if (k < at + size || at + size > old.size()) break;
        at += size;
    }
    CentralDirectory one;
    one.records = old.substr(at, size);
    ExistingEntry e;
    e.size = one.records.size();
    std::wstring name;
    if (size >= kCentralSize && e.size == size) one.Name(e, name);
    return name;
}

} // namespace

Status CheckFailed(const std::wstring& entry, const char* detail)
{
    return reason::Fail("書庫の検査で誤りが見つかりました",
                        reason::Name(entry) + reason::Fixed(std::string("（") + detail + "）"));
}

Status CheckFailed(const std::wstring& entry, const char* lead, const Status& why)
{
    return reason::Fail("書庫の検査で誤りが見つかりました", reason::Name(entry) + reason::Fixed(std::string("（") + lead) +
                                                              reason::Of(why) + reason::Fixed("）"));
}

Status CheckDirectory(OutputFile& file, const MeantDirectory& meant)
{
    ZIP_TRY(file.Flush());
    const std::wstring& archive = file.Shown();
    DirectoryLocation where;
    const Status located = LocateCentralDirectory(file, where);
    if (!located) return CheckFailed(archive, "書いた目次を読み返せません。", located);
    const std::vector<EntryRecord>& records = *meant.records;
    if (where.start != meant.start) return CheckFailed(archive, "読み返した目次の位置が書いたものと違います");
    if (where.count != meant.oldCount + records.size())
        return CheckFailed(archive, "読み返した目次の項目の数が書いたものと違います");
    if (where.comment != *meant.comment) return CheckFailed(archive, "読み返した書庫のコメントが書いたものと違います");

    // Read through a window rather than whole: see ForwardReader.
    ForwardReader reader(file, where.start + where.size);
    const std::string& old = *meant.oldRecords;
    const char* bytes = nullptr;
    for (size_t at = 0; at < old.size();) {
        const size_t n = std::min(old.size() - at, ForwardReader::kWindow);
        const Status read = reader.Read(where.start + at, n, bytes);
        if (!read) return CheckFailed(archive, "書いた目次を読み返せません。", read);
        if (std::memcmp(bytes, old.data() + at, n) != 0) {
            size_t differs = 0;
            while (bytes[differs] == old[at + differs]) ++differs;
            return CheckFailed(OldRecordName(old, at + differs), "読み返した目次の記録が元の書庫のものと違います");
        }
        at += n;
    }
    uint64_t at = where.start + old.size();
    CentralFields f;
    for (size_t i = 0; i < records.size(); ++i) {
        const char* difference = "読み返した目次の記録が読めません";
        size_t size = 0;
        if (reader.Read(at, kCentralSize, bytes)) {
            size = kCentralSize + Get16(bytes + kCentralNameLen) + Get16(bytes + kCentralExtraLen) +
                   Get16(bytes + kCentralCommentLen);
            if (reader.Read(at, size, bytes) && ReadCentralFields(bytes, size, f)) difference = Difference(f, records[i]);
        }
        if (difference) return CheckFailed((*meant.entries)[i].name, difference);
        at += size;
    }
    if (at != where.start + where.size) return CheckFailed(archive, "読み返した目次の大きさが書いたものと違います");
    return Status();
}

Status CheckAuthentication(OutputFile& file, EntryCipher& cipher, std::vector<AuthenticatedEntry>& entries)
{
    const uint64_t end = file.Position();
    ForwardReader reader(file, end);
    Status s;
    for (const AuthenticatedEntry& e : entries) {
        const Status one = Authenticate(reader, cipher, e);
        if (!one) {
            s = CheckFailed(*e.name, "", one);
            break;
        }
    }
    for (AuthenticatedEntry& e : entries)
        if (!e.key.empty()) SecureZeroMemory(&e.key[0], e.key.size());
    if (!s) return s;
    return file.Seek(end);
}
