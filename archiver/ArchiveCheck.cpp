#include "archiver/ArchiveCheck.h"

#include "archiver/DirectoryReader.h"
#include "archiver/Reason.h"
#include "archiver/ZipFormat.h"

using namespace zipfmt;

namespace {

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

} // namespace

Status CheckFailed(const std::wstring& entry, const char* detail)
{
    return Status::Fail(std::string("書庫の検査で誤りが見つかりました: ") + reason::Shown(entry) + "（" + detail + "）");
}

Status CheckDirectory(OutputFile& file, const MeantDirectory& meant)
{
    ZIP_TRY(file.Flush());
    const std::wstring& archive = file.Shown();
    CentralDirectory back;
    const Status read = ReadCentralDirectory(file, back);
    if (!read) return CheckFailed(archive, ("書いた目次を読み返せません。" + read.Message()).c_str());
    const std::vector<EntryRecord>& records = *meant.records;
    if (back.start != meant.start) return CheckFailed(archive, "読み返した目次の位置が書いたものと違います");
    if (back.entries.size() != meant.oldCount + records.size())
        return CheckFailed(archive, "読み返した目次の項目の数が書いたものと違います");
    if (back.comment != *meant.comment) return CheckFailed(archive, "読み返した書庫のコメントが書いたものと違います");

    const std::string& old = *meant.oldRecords;
    for (size_t i = 0; i < meant.oldCount; ++i) {
        const ExistingEntry& e = back.entries[i];
        if (e.at + e.size <= old.size() && back.records.compare(e.at, e.size, old, e.at, e.size) == 0) continue;
        std::wstring name;
        back.Name(e, name);
        return CheckFailed(name, "読み返した目次の記録が元の書庫のものと違います");
    }
    CentralFields f;
    for (size_t i = 0; i < records.size(); ++i) {
        const ExistingEntry& e = back.entries[size_t(meant.oldCount) + i];
        const char* difference = "読み返した目次の記録が読めません";
        if (ReadCentralFields(back.records.data() + e.at, e.size, f)) difference = Difference(f, records[i]);
        if (difference) return CheckFailed((*meant.entries)[i].name, difference);
    }
    return Status();
}
