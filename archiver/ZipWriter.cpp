/*
 * Packs each new entry in turn: Add fixes the names, cuts every file into chunks and gathers
 * chunks into batches that the worker pool (or this thread, for a lone small batch) compresses
 * ahead of the writer. WriteOldest then takes pending pieces strictly in entry order; each entry
 * goes through StartEntry, then one WriteData per piece, then FinishEntry, which writes a
 * descriptor or patches the local header. m_current holds the entry being written, and m_ahead
 * counts queued input so memory stays bounded. When deflate did not shrink a multi-piece file,
 * RewriteStored reads it again and writes it stored over the deflated bytes.
 */
#include "archiver/ZipWriter.h"

#include "archiver/FaultPoints.h"
#include "archiver/Progress.h"
#include "archiver/Reason.h"
#include "archiver/SourceFile.h"
#include "archiver/ZipFormat.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>

using namespace zipfmt;

namespace {

// Only these attribute bits go into a record's external attributes; any other bit of the source's
// attributes is dropped.
constexpr uint32_t kDosAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

} // namespace

void SetEntryTimes(EntryRecord& r, FILETIME modified)
{
    FILETIME local;
    WORD date = 0, time = 0;
    if (FileTimeToLocalFileTime(&modified, &local) && FileTimeToDosDateTime(&local, &date, &time)) {
        r.dosDate = date;
        r.dosTime = time;
    } else {
        // Year field 0 is 1980, month 1 sits at bit 5, day 1 in the low bits, giving 0x0021.
        r.dosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest DOS date
        r.dosTime = 0;
    }
    // FILETIME counts 100 ns ticks since 1601; dividing by 10^7 gives seconds, and 11644473600
    // seconds lie between 1601 and 1970, so a tick count of 116444736000000000 yields Unix time 0.
    const int64_t ticks = int64_t((uint64_t(modified.dwHighDateTime) << 32) | modified.dwLowDateTime);
    const int64_t unix = ticks / 10000000 - 11644473600LL;
    // The timestamp field holds a signed 32-bit value, so times outside 1901 to 2038 get no field
    // at all.
    r.hasUnixTime = unix >= INT32_MIN && unix <= INT32_MAX;
    r.unixTime = r.hasUnixTime ? int32_t(unix) : 0;
}

// Members start in declaration order, so MakeEntryCipher has filled m_cipher before the pool
// receives m_cipher.get(); a cipher failure is kept and returned by the next Add.
ZipWriter::ZipWriter(OutputFile& out, const WriterOptions& options)
    : m_out(out), m_options(options),
      m_cipherStatus(MakeEntryCipher(options.encryption, options.key, m_cipher)),
      // A piece retired makes room for the next: a few buffers are enough.
      m_shelf(4), m_pool(options.threads, options.level, m_cipher.get(), options.check)
{
}

ZipWriter::~ZipWriter()
{
    for (AuthenticatedEntry& e : m_authenticated)
        if (!e.key.empty()) SecureZeroMemory(&e.key[0], e.key.size());
}

// Only the input buffer is borrowed from the shelf, and WriteOldest hands it back once the piece
// is written.
std::unique_ptr<Chunk> ZipWriter::NewChunk(size_t size)
{
    std::unique_ptr<Chunk> chunk(new Chunk());
    chunk->size = size;
    // Input only: deflate output is the smaller part, and kept output buffers
    // cost more memory than the faults they save.
    if (size >= BufferShelf::kFrom) m_shelf.Lend(chunk->input);
    return chunk;
}

// New records go after any already in records; entry i maps to record first + i, which the other
// methods recompute as m_records->size() - m_entries->size() + i, so records must not grow during
// the call.
Status ZipWriter::Add(const std::vector<SourceEntry>& entries, std::vector<EntryRecord>& records)
{
    ZIP_TRY(m_cipherStatus);
    m_entries = &entries;
    m_records = &records;
    const size_t first = records.size();
    records.resize(first + entries.size());
    m_opened.assign(entries.size(), FILETIME{});
    ZIP_TRY(SetNames(entries, &records[first]));
    for (size_t i = 0; i < entries.size(); ++i) {
        const SourceEntry& source = entries[i];
        EntryRecord& r = records[first + i];
        r.attributes = source.attributes & kDosAttributes;
        if (source.folder) {
            SetEntryTimes(r, source.modified);
            // A folder is queued without a chunk, so its header still goes out in entry order
            // behind the files before it.
            m_pending.push_back({i, nullptr, nullptr});
        } else {
            ZIP_TRY(ReadFile(i, source));
        }
    }
    while (!m_pending.empty()) ZIP_TRY(WriteOldest());
    if (m_authenticated.empty()) return Status();
    return CheckAuthentication(m_out, *m_cipher, m_authenticated);
}

Status ZipWriter::SetNames(const std::vector<SourceEntry>& entries, EntryRecord* records)
{
    // One form for every new entry: when one name needs UTF-8, all take it,
    // so that a reader that knows only the flag or only the Unicode Path
    // field still sees one tree, not a folder in each form.
    bool utf8 = m_options.utf8Names;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!SetEntryName(records[i], entries[i].name, utf8))
            return reason::Fail("名前に書庫に記録できない文字があります", SourcePath(m_options.base, entries[i]));
        // Once one name comes back flagged UTF-8, utf8 turns on: for names a, b, ü the third sets
        // the flag, a and b are redone in UTF-8, and every later name is set with utf8 already
        // true.
        if (utf8 || !(records[i].flags & kFlagUtf8)) continue;
        utf8 = true;
        for (size_t k = 0; k < i; ++k) SetEntryName(records[k], entries[k].name, true);
    }
    return Status();
}

Status ZipWriter::ReadFile(size_t index, const SourceEntry& source)
{
    EntryRecord& r = (*m_records)[m_records->size() - m_entries->size() + index];
    // Empty files also take this path; the chunk carries the source and base so the compressing
    // thread opens and reads the file itself, and progress is advanced by the whole size at once.
    if (source.size <= kChunkSize) {
        // One piece, read whole by the thread that compresses it; size and
        // time as the listing gave them.
        std::unique_ptr<Chunk> chunk = NewChunk(size_t(source.size));
        chunk->source = &source;
        chunk->base = &m_options.base;
        m_opened[index] = source.modified;
        SetEntryTimes(r, source.modified);
        r.size = source.size;
        if (m_options.progress) ZIP_TRY(m_options.progress->Advance(source.size, source.name));
        return Queue(index, std::move(chunk));
    }

    SourceFile file;
    const std::wstring path = SourcePath(m_options.base, source);
    ZIP_TRY(file.Open(path));
    m_opened[index] = file.Modified();
    SetEntryTimes(r, file.Modified());
    r.size = file.Size();
    // The stored size may pass 4 GiB only with ZIP64 sizes in the local header.
    r.large = file.Size() + (m_cipher ? m_cipher->Overhead() : 0) >= kMax32;

    bool first = true;
    do {
        const size_t n = size_t(std::min<uint64_t>(file.Remaining(), kChunkSize));
        std::unique_ptr<Chunk> chunk = NewChunk(n);
        chunk->input.resize(n);
        ZIP_TRY(file.Read(&chunk->input[0], n));
        if (m_options.progress) ZIP_TRY(m_options.progress->Advance(n, source.name));
        chunk->first = first;
        chunk->last = file.Remaining() == 0;
        // The file is finished before its last piece is queued, so a read error surfaces before
        // that piece can be written.
        if (chunk->last) ZIP_TRY(file.Finish());
        first = false;
        ZIP_TRY(Queue(index, std::move(chunk)));
    } while (file.Remaining() > 0);
    return Status();
}

Status ZipWriter::Queue(size_t index, std::unique_ptr<Chunk> chunk)
{
    const size_t n = chunk->size;
    m_ahead += n;
    if (!m_open) m_open = std::make_shared<Batch>();
    m_open->chunks.push_back(chunk.get());
    // The extra 512 per chunk hands a batch of empty files to the pool after 1024 of them with the
    // default 512 KiB batchBytes.
    m_open->bytes += n + 512;  // a small file still costs a header's worth
    m_pending.push_back({index, std::move(chunk), m_open});
    if (m_open->bytes >= m_options.batchBytes) {
        m_pool.Submit(m_open);
        m_open.reset();
    }
    while (m_ahead > m_options.aheadBytes || m_pending.size() > 4096) ZIP_TRY(WriteOldest());
    return Status();
}

Status ZipWriter::StartEntry(EntryRecord& r, std::string& keys)
{
    // m_current is reset here, so a caller needing the running CRC must restore it afterwards, as
    // RewriteStored does.
    r.offset = m_out.Position();
    m_current = Current();
    m_current.header = LocalHeader(r);
    ZIP_TRY(m_out.Write(m_current.header));
    m_current.dataStart = m_out.Position();
    if (r.flags & kFlagEncrypted) {
        std::string header;
        ZIP_TRY(m_cipher->Begin(r, keys, header));
        ZIP_TRY(m_out.Write(header));
        // The encryption header counts toward the compressed size, so the deflate-versus-stored
        // test later subtracts HeaderSize.
        m_current.compressed = header.size();
        if (m_options.check) KeepCheckKey(r);
    }
    return Status();
}

void ZipWriter::KeepCheckKey(const EntryRecord& r)
{
    std::string key = m_cipher->CheckKey();
    if (key.empty()) return;
    // The record's position in the vector gives the entry index, from which the entry's name is
    // looked up.
    const size_t index = size_t(&r - &(*m_records)[0]);
    const std::wstring& name = (*m_entries)[index - (m_records->size() - m_entries->size())].name;
    // An entry written again (stored after all) is checked with its new keys.
    if (m_authenticated.empty() || m_authenticated.back().record != &r) m_authenticated.push_back({&r, &name, ""});
    // The swap leaves the old key, if any, in key, and it is wiped before the string is freed.
    m_authenticated.back().key.swap(key);
    if (!key.empty()) SecureZeroMemory(&key[0], key.size());
}

Status ZipWriter::WriteData(std::string& data)
{
    // Encryption is in place, so after this call the caller's buffer holds ciphertext.
    if (m_cipher) ZIP_TRY(m_cipher->Encrypt(&data[0], data.size()));
    if (!data.empty() && fault::Hit("data")) data[data.size() / 2] ^= 0x01;
    m_current.compressed += data.size();
    return m_out.Write(data);
}

Status ZipWriter::FinishEntry(EntryRecord& r)
{
    if (r.flags & kFlagEncrypted) {
        std::string trailer;
        ZIP_TRY(m_cipher->End(trailer));
        ZIP_TRY(m_out.Write(trailer));
        m_current.compressed += trailer.size();
    }
    r.compressedSize = m_current.compressed;
    r.crc = m_current.crc;
    // With the descriptor the header stays as written; CRC and sizes follow the data.
    if (r.flags & kFlagDescriptor) return m_out.Write(DataDescriptor(r));
    // An empty kept header means WritePiece wrote the whole entry with final fields already in it.
    if (m_current.header.size() == 0) return Status();
    // Sizes and CRC were unknown when the header went out: fill them in.
    const uint64_t end = m_out.Position();
    const std::string header = LocalHeader(r);
    ZIP_TRY(m_out.Seek(r.offset));
    ZIP_TRY(m_out.Write(header));
    return m_out.Seek(end);
}

Status ZipWriter::WriteOldest()
{
    Pending p = std::move(m_pending.front());
    m_pending.pop_front();
    const size_t index = p.entry;
    EntryRecord& r = (*m_records)[m_records->size() - m_entries->size() + index];
    // A folder: a stored header with no data, written at the current position.
    if (!p.chunk) {
        r.method = kMethodStored;
        r.offset = m_out.Position();
        return m_out.Write(LocalHeader(r));
    }

    Chunk& c = *p.chunk;
    bool inlined = false;
    // If the pool has never started and this batch was never submitted, its chunks are compressed
    // on this thread, and the batch is marked done so no worker takes it.
    if (!p.batch->submitted && !m_pool.Started()) {
        // Everything fits one small batch: not worth a thread.
        if (!m_inline) m_inline.reset(new ChunkCompressor(m_options.level, m_cipher.get(), m_options.check));
        for (Chunk* chunk : p.batch->chunks) m_inline->Compress(*chunk);
        p.batch->submitted = p.batch->done = inlined = true;
        if (m_open == p.batch) m_open.reset();
    } else if (!p.batch->submitted) {
        m_pool.Submit(p.batch);
        if (m_open == p.batch) m_open.reset();
    }
    // Pieces of a batch submitted earlier may still be compressing; this waits until the batch is
    // finished.
    if (!inlined) m_pool.Wait(*p.batch);
    m_ahead -= c.size;
    const Status written = WritePiece(r, index, c);
    m_shelf.Take(c.input);
    return written;
}

Status ZipWriter::WritePiece(EntryRecord& r, size_t index, Chunk& c)
{
    // The checks run in this order: a read or cipher status, a compressor failure, then the
    // inflate-and-compare mismatch found with check on.
    if (!c.status) return c.status;
    if (c.failed) return reason::Fail("圧縮に失敗しました", SourcePath(m_options.base, (*m_entries)[index]));
    if (c.mismatch) return CheckFailed((*m_entries)[index].name, "圧縮したデータを展開すると元のデータと一致しません");
    if (m_cipher) {
        r.flags |= kFlagEncrypted;
        r.aes = m_options.encryption == Encryption::Aes256;
    }

    if (c.first && c.last) {
        // The whole file is here: every field is known before the header.
        r.method = c.stored ? kMethodStored : kMethodDeflated;
        r.crc = c.crc;
        std::string& data = c.stored ? c.input : c.output;
        // The cipher's overhead is added up front, so the header written first already carries the
        // final compressed size.
        r.compressedSize = data.size() + (m_cipher ? m_cipher->Overhead() : 0);
        ZIP_TRY(StartEntry(r, c.keys));
        ZIP_TRY(WriteData(data));
        m_current.header.clear();  // nothing to patch
        m_current.crc = c.crc;
        return FinishEntry(r);
    }

    if (c.first) {
        // The first piece decides: data it shows will not shrink is copied as it is.
        r.method = c.stored ? kMethodStored : kMethodDeflated;
        // The traditional check byte needs the CRC up front, or the descriptor.
        if (m_cipher && !r.aes) r.flags |= kFlagDescriptor;
        ZIP_TRY(StartEntry(r, c.keys));
    }
    // crc32_combine joins the running CRC with this piece's CRC over its c.size bytes, giving the
    // CRC of the whole file read so far.
    m_current.crc = uint32_t(crc32_combine(m_current.crc, c.crc, z_off_t(c.size)));
    m_current.size += c.size;
    if (r.method == kMethodStored) {
        ZIP_TRY(WriteData(c.input));
    } else if (c.stored) {
        std::string blocks;
        // Inside a deflated entry, a piece that would not shrink becomes stored deflate blocks,
        // closing the stream when it is the last piece.
        AppendStoredBlocks(blocks, c.input.data(), c.input.size(), c.last);
        ZIP_TRY(WriteData(blocks));
    } else {
        ZIP_TRY(WriteData(c.output));
    }
    if (!c.last) return Status();

    // The trailer has not been written yet, so deflated is header-free data only; a 10 MiB file
    // whose deflated data comes to 10 MiB or more is rewritten stored.
    const uint64_t deflated = m_current.compressed - (m_cipher ? m_cipher->HeaderSize() : 0);
    if (r.method == kMethodDeflated && deflated >= m_current.size) return RewriteStored(r, (*m_entries)[index]);
    return FinishEntry(r);
}

Status ZipWriter::RewriteStored(EntryRecord& r, const SourceEntry& source)
{
    // Deflate made it bigger: write the file again as it is, over the deflated data.
    const size_t index = &source - &(*m_entries)[0];
    r.method = kMethodStored;
    const uint32_t crc = m_current.crc;
    ZIP_TRY(m_out.Seek(r.offset));
    std::string fresh;  // new keys: the data written before is another stream
    ZIP_TRY(StartEntry(r, fresh));
    // StartEntry reset m_current, so the CRC from the first pass is put back for FinishEntry and
    // for the compare below.
    m_current.crc = crc;
    SourceFile file;
    const std::wstring path = SourcePath(m_options.base, source);
    ZIP_TRY(file.Open(path));
    const FILETIME was = m_opened[index], opened = file.Modified();
    const Status changed = reason::Fail("読み込み中にファイルが変更されました", path);
    // A different size or modification time from the first read means these bytes could differ
    // from the CRC already computed.
    if (file.Size() != r.size || CompareFileTime(&opened, &was) != 0) return changed;
    std::string buffer;
    uint32_t again = 0;
    while (file.Remaining() > 0) {
        buffer.resize(size_t(std::min<uint64_t>(file.Remaining(), kChunkSize)));
        ZIP_TRY(file.Read(&buffer[0], buffer.size()));
        if (m_options.progress) ZIP_TRY(m_options.progress->Check());
        again = libdeflate_crc32(again, buffer.data(), buffer.size());
        ZIP_TRY(WriteData(buffer));
    }
    ZIP_TRY(file.Finish());
    if (again != crc) return changed;
    // Stored data is no longer than the deflated data it overwrote, so anything past this point is
    // left over from the first pass and is cut off before the header is patched.
    ZIP_TRY(m_out.TruncateHere());
    return FinishEntry(r);
}
