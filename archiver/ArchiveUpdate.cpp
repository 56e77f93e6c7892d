#include "archiver/ArchiveUpdate.h"

#include "archiver/AnsiText.h"
#include "archiver/ArchiveCheck.h"
#include "archiver/ArchiveIdentity.h"
#include "archiver/CentralDirectory.h"
#include "archiver/FaultPoints.h"
#include "archiver/Handles.h"
#include "archiver/LocalHeaders.h"
#include "archiver/OutputFile.h"
#include "archiver/Progress.h"
#include "archiver/Reason.h"
#include "archiver/RollbackRecord.h"
#include "archiver/SourceTree.h"
#include "archiver/ZipCrypto.h"
#include "archiver/ZipFormat.h"
#include "archiver/ZipWriter.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>

using namespace zipfmt;

namespace {

const wchar_t kJournalSuffix[] = L".rollback";
const wchar_t kSetAsideSuffix[] = L".unmatched";
constexpr size_t kMaxNameLength = 255;  // of one path component, on every usual file system

bool IsReadOnly(const std::wstring& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

Status ReadOnlyArchive(const std::wstring& path)
{
    return reason::Fail("書庫が読み取り専用になっているので変更しません", path);
}

// A temporary file that is removed unless kept.
class TempFile {
public:
    ~TempFile()
    {
        m_file.Close();
        if (!m_path.empty()) DeleteFileW(m_path.c_str());
    }
    Status Create(const std::wstring& besides)
    {
        const size_t slash = besides.find_last_of(L'\\');
        const std::wstring folder = besides.substr(0, slash + 1);
        DWORD error = 0;
        for (int attempt = 0; attempt < 16; ++attempt) {
            uint32_t r = 0;
            ZIP_TRY(RandomBytes(&r, sizeof r));
            wchar_t name[32];
            swprintf(name, 32, L"~zip32j-%08x.tmp", r);
            const std::wstring path = folder + name;
            const Status created = m_file.Create(path, false);
            error = GetLastError();
            if (created) {
                m_file.ShowAs(besides);
                m_path = path;
                // Gone by itself if the process dies before the rename. A
                // file system without the mark still gets the file removed on
                // every other way out, so packing goes on without it.
                m_file.DeleteWhenClosed(true);
                return Status();
            }
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
        return reason::Fail("書庫のフォルダーにファイルを作成できません", folder, error);
    }
    OutputFile& File() { return m_file; }
    // Moves the finished file onto target; afterwards nothing is removed.
    Status MoveTo(const std::wstring& target, bool replace)
    {
        ZIP_TRY(m_file.Flush());
        if (replace) ZIP_TRY(m_file.Sync());
        // Marked read-only while this call was packing: left as it is.
        if (replace && IsReadOnly(target)) return ReadOnlyArchive(target);
        ZIP_TRY(m_file.DeleteWhenClosed(false));
        m_file.Close();
        const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH : 0;
        // An injected failure reads as a target held open by another program.
        const bool injected = fault::Hit("rename");
        if (injected || !MoveFileExW(m_path.c_str(), target.c_str(), flags)) {
            const DWORD error = injected ? ERROR_SHARING_VIOLATION : GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                return reason::Fail("処理中に同じ名前のファイルが作られました", target);
            return reason::Fail("書庫を所定の場所に置けません", target, error);
        }
        m_path.clear();
        return Status();
    }

private:
    OutputFile m_file;
    std::wstring m_path;
};

// Threads that list folders and deflate.
unsigned Threads()
{
#ifdef ZIP32J_FAULTS
    // Tests prove the output does not depend on the thread count.
    char threads[8] = {};
    if (GetEnvironmentVariableA("ZIP32J_THREADS", threads, sizeof threads) && atoi(threads) > 0)
        return unsigned(atoi(threads));
#endif
    return WorkerPool::DefaultThreads();
}

WriterOptions WriterOptionsFor(const ZipJob& job, Progress* progress)
{
    WriterOptions o;
    o.progress = progress;
    o.base = LongFolder(job.base);
    o.encryption = job.encryption;
    o.utf8Names = job.utf8Names;
    o.check = job.check;
    o.key = job.key;
    o.threads = Threads();
    return o;
}

// The rollback file for r, whose tail is first then second, on disk before
// it returns.
Status WriteJournal(const std::wstring& path, const RollbackRecord& r, const std::string& first,
                    const std::string& second)
{
    const RollbackFrame frame = FrameRollback(r, first, second);
    OutputFile journal;
    ZIP_TRY(journal.Create(path, true));
    Status s = journal.Write(frame.head);
    if (s) s = journal.Write(first);
    if (s) s = journal.Write(second);
    if (s) s = journal.Write(frame.trailer);
    if (s) s = journal.Sync();
    journal.Close();
    if (!s) DeleteFileW(path.c_str());
    return s;
}

enum class JournalFound { None, Read, TooLarge };

// The rollback file's bytes. One that exists but cannot be read stops the
// call: it may be the only way back for its archive. One larger than any
// this library writes is not read at all.
Status ReadJournal(const std::wstring& path, JournalFound& found, std::string& bytes)
{
    found = JournalFound::None;
    ScopedHandle h(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h.Valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Status();
        return reason::Fail("書庫の横にある復元用のファイルを読めません", path, error);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.Get(), &size)) return reason::Fail("書庫の横にある復元用のファイルを読めません", path, GetLastError());
    if (size.QuadPart >= (1LL << 31)) {
        found = JournalFound::TooLarge;
        return Status();
    }
    bytes.resize(size_t(size.QuadPart));
    DWORD done = 0;
    if (!bytes.empty() && !ReadFile(h.Get(), &bytes[0], DWORD(bytes.size()), &done, nullptr))
        return reason::Fail("書庫の横にある復元用のファイルを読めません", path, GetLastError());
    bytes.resize(done);
    found = JournalFound::Read;
    return Status();
}

// A rollback file that belongs to some other file is never applied: it is
// renamed aside for whoever wants to look at it, and the call stops there
// with the archive untouched.
Status SetAside(const std::wstring& journalPath)
{
    for (int n = 1; n < 100; ++n) {
        const std::wstring aside = journalPath + kSetAsideSuffix + (n == 1 ? L"" : L"-" + std::to_wstring(n));
        if (MoveFileExW(journalPath.c_str(), aside.c_str(), 0)) {
            // Hidden while in use; the reason now points the user at it.
            const DWORD attributes = GetFileAttributesW(aside.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN))
                SetFileAttributesW(aside.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_HIDDEN));
            return reason::Fail("復元用のファイルがこの書庫のものではないので使わずに別の名前で残しました。書庫は変更していません",
                                aside);
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return reason::Fail("復元用のファイルがこの書庫のものではありません。書庫は変更していません", journalPath,
                                error);
    }
    return reason::Fail("復元用のファイルがこの書庫のものではありません。書庫は変更していません", journalPath);
}

// Puts the old tail, first then second, back at start and cuts the archive there.
Status Restore(OutputFile& archive, uint64_t start, const std::string& first, const std::string& second)
{
    if (fault::Hit("restore")) return reason::Fail("書庫を元に戻せませんでした", archive.Shown());
    ZIP_TRY(archive.Seek(start));
    ZIP_TRY(archive.Write(first));
    ZIP_TRY(archive.Write(second));
    ZIP_TRY(archive.TruncateHere());
    return archive.Sync();
}

// A rollback file left by a call that was cut off: an archive that is not
// whole again is put back as it was before that call, if it is still the
// very file the rollback was made for.
Status RecoverInterrupted(const std::wstring& archivePath, const std::wstring& journalPath)
{
    std::string bytes;
    JournalFound found;
    ZIP_TRY(ReadJournal(journalPath, found, bytes));
    if (found == JournalFound::None) return Status();
    RollbackRecord r;
    const RollbackParse parsed =
        found == JournalFound::TooLarge ? RollbackParse::Foreign : DecodeRollback(bytes.data(), bytes.size(), r);
    std::string().swap(bytes);
    // An incomplete rollback file means the archive was never touched; one
    // without its archive has nothing left to put back.
    if (parsed == RollbackParse::Incomplete || GetFileAttributesW(archivePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DeleteFileW(journalPath.c_str());
        return Status();
    }
    if (parsed == RollbackParse::Foreign) return SetAside(journalPath);

    OutputFile archive;
    ZIP_TRY(archive.OpenExisting(archivePath));
    ArchiveIdentity recorded, now;
    recorded.volumeSerial = r.volumeSerial;
    recorded.fileIndex = r.fileIndex;
    recorded.sampleCrc = r.sampleCrc;
    if (archive.Size() < r.start) {
        archive.Close();
        return SetAside(journalPath);
    }
    ZIP_TRY(IdentifyArchive(archive, r.start, now));
    if (!(now == recorded)) {
        archive.Close();
        return SetAside(journalPath);
    }
    // Whole already when the cut-off call got as far as its new directory,
    // which begins with the old records.
    CentralDirectory whole;
    const bool finished = ReadCentralDirectory(archive, whole) && whole.start >= r.start &&
                          whole.records.compare(0, size_t(r.recordsSize), r.tail, 0, size_t(r.recordsSize)) == 0;
    if (!finished) ZIP_TRY(Restore(archive, r.start, r.tail, std::string()));
    archive.Close();
    DeleteFileW(journalPath.c_str());
    return Status();
}

// Reports that the directory comes next; a stop there still loses nothing.
Status BeforeDirectory(Progress* progress) { return progress ? progress->Directory() : Status(); }

// The directory written from here on, as the check reads it back.
MeantDirectory Meant(const OutputFile& file, const std::string& oldRecords, uint64_t oldCount,
                     const std::vector<EntryRecord>& records, const std::vector<SourceEntry>& entries,
                     const std::string& comment)
{
    MeantDirectory m;
    m.start = file.Position();
    m.oldRecords = &oldRecords;
    m.oldCount = oldCount;
    m.records = &records;
    m.entries = &entries;
    m.comment = &comment;
    return m;
}

Status CreateArchive(const std::wstring& archivePath, const ZipJob& job,
                     const std::vector<SourceEntry>& entries, Progress* progress)
{
    TempFile temp;
    ZIP_TRY(temp.Create(archivePath));
    std::vector<EntryRecord> records;
    {
        ZipWriter writer(temp.File(), WriterOptionsFor(job, progress));
        ZIP_TRY(writer.Add(entries, records));
    }
    ZIP_TRY(BeforeDirectory(progress));
    const std::string none;
    const MeantDirectory meant = Meant(temp.File(), none, 0, records, entries, none);
    ZIP_TRY(WriteCentralDirectory(temp.File(), none, 0, records, none));
    if (job.check) ZIP_TRY(CheckDirectory(temp.File(), meant));
    return temp.MoveTo(archivePath, false);
}

Status AppendInPlace(OutputFile& archive, const std::wstring& journalPath, const CentralDirectory& directory,
                     const ZipJob& job, const std::vector<SourceEntry>& entries, Progress* progress)
{
    RollbackRecord r;
    r.start = directory.start;
    r.length = archive.Size();
    r.recordsSize = directory.records.size();
    ArchiveIdentity identity;
    ZIP_TRY(IdentifyArchive(archive, r.start, identity));
    r.volumeSerial = identity.volumeSerial;
    r.fileIndex = identity.fileIndex;
    r.sampleCrc = identity.sampleCrc;
    // The old tail is the records already read, then the end records: only
    // those are read again, so the directory is never held twice.
    const uint64_t endsAt = r.start + r.recordsSize;
    if (endsAt > r.length) return reason::Fail("書庫が壊れています", archive.Shown());
    std::string ends(size_t(r.length - endsAt), '\0');
    if (!ends.empty()) ZIP_TRY(archive.ReadAt(endsAt, &ends[0], ends.size()));
    ZIP_TRY(WriteJournal(journalPath, r, directory.records, ends));

    // From here the archive is being changed: whatever goes wrong, a throw
    // included, it is put back before the call returns.
    Status s;
    try {
        std::vector<EntryRecord> records;
        s = archive.Seek(r.start);
        if (s) {
            ZipWriter writer(archive, WriterOptionsFor(job, progress));
            s = writer.Add(entries, records);
        }
        if (s) s = BeforeDirectory(progress);
        const MeantDirectory meant =
            Meant(archive, directory.records, directory.entries.size(), records, entries, directory.comment);
        if (s) s = WriteCentralDirectory(archive, directory.records, directory.entries.size(), records, directory.comment);
        if (s) s = archive.TruncateHere();
        if (s && job.check) s = CheckDirectory(archive, meant);
        if (s) s = archive.Sync();
    } catch (const std::bad_alloc&) {
        s = Status::Fail("メモリが足りません");
    } catch (...) {
        s = Status::Fail("予期しないエラーが発生しました");
    }
    if (s) {
        DeleteFileW(journalPath.c_str());
        return s;
    }
    if (!Restore(archive, r.start, directory.records, ends))
        return reason::Then(s, "。書庫はまだ元に戻せていません。次に同じ書庫を処理するときに元に戻します");
    DeleteFileW(journalPath.c_str());
    return s;
}

Status RewriteArchive(OutputFile& archive, const std::wstring& archivePath, const CentralDirectory& directory,
                      const std::vector<bool>& replaced, const ZipJob& job,
                      const std::vector<SourceEntry>& entries, Progress* progress)
{
    // Each old entry runs from its local header to the next one (or the directory).
    std::vector<uint64_t> starts;
    for (const ExistingEntry& e : directory.entries) starts.push_back(e.offset);
    std::sort(starts.begin(), starts.end());

    TempFile temp;
    ZIP_TRY(temp.Create(archivePath));
    OutputFile& out = temp.File();
    std::string kept;
    uint64_t keptCount = 0;
    std::string buffer;
    for (size_t i = 0; i < directory.entries.size(); ++i) {
        if (replaced[i]) continue;
        const ExistingEntry& e = directory.entries[i];
        const auto next = std::upper_bound(starts.begin(), starts.end(), e.offset);
        const uint64_t end = next == starts.end() ? directory.start : *next;
        std::string record = directory.Record(e);
        if (!SetRecordOffset(record, out.Position())) return reason::Fail("書庫が壊れています", archivePath);
        for (uint64_t at = e.offset; at < end;) {
            buffer.resize(size_t(std::min<uint64_t>(end - at, kOutputBuffer)));
            ZIP_TRY(archive.ReadAt(at, &buffer[0], buffer.size()));
            ZIP_TRY(out.Write(buffer));
            at += buffer.size();
            if (progress) ZIP_TRY(progress->Check());
        }
        kept += record;
        ++keptCount;
    }
    std::vector<EntryRecord> records;
    {
        ZipWriter writer(out, WriterOptionsFor(job, progress));
        ZIP_TRY(writer.Add(entries, records));
    }
    ZIP_TRY(BeforeDirectory(progress));
    const MeantDirectory meant = Meant(out, kept, keptCount, records, entries, directory.comment);
    ZIP_TRY(WriteCentralDirectory(out, kept, keptCount, records, directory.comment));
    if (job.check) ZIP_TRY(CheckDirectory(out, meant));
    archive.Close();
    return temp.MoveTo(archivePath, true);
}

// Refuses, before any work, an archive that could not be written: a name
// too long, a folder in its place, a read-only file, or a new name the
// folder will not take (tried with a file the system removes at once).
Status CheckTarget(const std::wstring& archivePath)
{
    const size_t slash = archivePath.find_last_of(L'\\');
    const size_t nameLength = archivePath.size() - (slash == std::wstring::npos ? 0 : slash + 1);
    if (nameLength > kMaxNameLength) return reason::Fail("書庫の名前が長すぎます（255 文字まで）", archivePath);
    const DWORD attributes = GetFileAttributesW(archivePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return reason::Fail("書庫と同じ名前のフォルダーがあります", archivePath);
        if (attributes & FILE_ATTRIBUTE_READONLY) return ReadOnlyArchive(archivePath);
        return Status();
    }
    HANDLE probe = CreateFileW(archivePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) return reason::Fail("書庫を置くフォルダーがありません", archivePath);
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return Status();  // made meanwhile: handled later
        return reason::Fail("この名前では書庫を作成できません", archivePath, error);
    }
    CloseHandle(probe);
    return Status();
}

// One entry per name: the same source brought by two items is packed once,
// but two sources whose names differ only in case would leave one of them
// out, so they fail the call.
Status OnePerName(std::vector<SourceEntry>& found, std::vector<SourceEntry>& entries,
                  std::unordered_map<std::wstring, size_t>& names)
{
    entries.reserve(found.size());
    for (SourceEntry& e : found) {
        const auto inserted = names.emplace(NameKey(e.name), entries.size());
        if (inserted.second) {
            entries.push_back(std::move(e));
            continue;
        }
        const std::wstring& first = entries[inserted.first->second].name;
        if (first != e.name)
            return reason::Fail("大文字と小文字だけが違う名前は同じ書庫に入れられません",
                                reason::Name(first) + reason::Fixed(" と ") + reason::Name(e.name));
    }
    std::vector<SourceEntry>().swap(found);
    return Status();
}

} // namespace

Status UpdateArchive(const ZipJob& job, std::string& summary, Progress* progress)
{
    const std::wstring archivePath = LongPath(job.archive);
    const std::wstring journalPath = archivePath + kJournalSuffix;
    ZIP_TRY(CheckTarget(archivePath));
    ZIP_TRY(RecoverInterrupted(archivePath, journalPath));

    // An archive to add to is read and checked before any source is.
    OutputFile archive;
    CentralDirectory directory;
    const bool exists = GetFileAttributesW(archivePath.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        ZIP_TRY(archive.OpenExisting(archivePath));
        const Status read = ReadCentralDirectory(archive, directory);
        if (!read) return reason::Fail(reason::Of(read), reason::Name(archivePath));
        size_t bad = 0;
        const Status check = CheckLocalHeaders(archive, directory, bad);
        if (!check) {
            std::wstring name;
            directory.Name(directory.entries[bad], name);
            return reason::Fail("書庫が壊れています", reason::Name(archivePath) + reason::Fixed("（") + reason::Name(name) +
                                                             reason::Fixed(": " + check.Message() + "）"));
        }
    }

    WalkOptions walk;
    walk.recurse = job.recurse;
    walk.includeHidden = job.includeHidden;
    walk.skipLeftovers = job.skipLeftovers;
    walk.skipPath = archivePath;
    walk.threads = Threads();
    std::vector<SourceEntry> found;
    for (const std::wstring& item : job.items) ZIP_TRY(CollectEntries(job.base, item, walk, found));
    std::vector<SourceEntry> entries;
    std::unordered_map<std::wstring, size_t> names;
    ZIP_TRY(OnePerName(found, entries, names));
    if (entries.empty()) return Status::Fail("圧縮するファイルがありません");
    if (progress) {
        uint64_t total = 0;
        for (const SourceEntry& e : entries) total += e.size;
        progress->SetTotal(total);
    }

    if (!exists) {
        ZIP_TRY(CreateArchive(archivePath, job, entries, progress));
        summary = "created with " + std::to_string(entries.size()) + " entries";
        return Status();
    }
    std::vector<bool> replaced(directory.entries.size(), false);
    size_t replacedCount = 0;
    // Only a name as long as some new one can match it.
    std::vector<size_t> lengths;
    for (const auto& n : names) lengths.push_back(n.first.size());
    std::sort(lengths.begin(), lengths.end());
    std::wstring key;
    for (size_t i = 0; i < directory.entries.size(); ++i) {
        size_t least, most;
        directory.NameLength(directory.entries[i], least, most);
        const auto length = std::lower_bound(lengths.begin(), lengths.end(), least);
        if (length == lengths.end() || *length > most) continue;
        directory.Name(directory.entries[i], key);
        MakeNameKey(key);
        if (names.count(key)) {
            replaced[i] = true;
            ++replacedCount;
        }
    }
    if (replacedCount == 0) {
        ZIP_TRY(AppendInPlace(archive, journalPath, directory, job, entries, progress));
    } else {
        ZIP_TRY(RewriteArchive(archive, archivePath, directory, replaced, job, entries, progress));
    }
    summary = "added " + std::to_string(entries.size()) + " entries, " + std::to_string(replacedCount) + " replaced";
    return Status();
}
