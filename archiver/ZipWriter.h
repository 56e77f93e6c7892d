#pragma once
// Writes entries at the archive file's current position: for each entry a
// local header, then its data: pieces deflated ahead on the worker threads,
// taken in order, encrypted and written. Records what the central directory
// needs. Memory stays bounded whatever the file sizes.

#include "archiver/ArchiveCheck.h"
#include "archiver/BufferShelf.h"
#include "archiver/EntryCipher.h"
#include "archiver/EntryRecord.h"
#include "archiver/OutputFile.h"
#include "archiver/SourceTree.h"
#include "archiver/Status.h"
#include "archiver/WorkerPool.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct WriterOptions {
    std::wstring base;  // long base folder the entry names are relative to (LongFolder)
    Encryption encryption = Encryption::None;
    std::string key;         // the password's bytes for that encryption
    bool utf8Names = false;  // names in UTF-8 only, flagged (asked for)
    // Each piece deflated is inflated back and compared with what was read;
    // AES entries are read back once written and their HMAC made again.
    bool check = true;
    int level = 6;
    unsigned threads = 1;
    size_t aheadBytes = 8 * 1024 * 1024;  // input read ahead of the writer, at most
    size_t batchBytes = 512 * 1024;       // input per batch handed to a thread
    class Progress* progress = nullptr;   // told of every piece read; may stop the call
};

class ZipWriter {
public:
    ZipWriter(OutputFile& out, const WriterOptions& options);
    ~ZipWriter();  // wipes the check's keys of a call that failed before its check
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    Status Add(const std::vector<SourceEntry>& entries, std::vector<EntryRecord>& records);

private:
    struct Pending {
        size_t entry;                  // index into the entries and records
        std::unique_ptr<Chunk> chunk;  // none for a folder
        std::shared_ptr<Batch> batch;  // the one that compresses it
    };
    struct Current {
        uint64_t dataStart = 0;
        uint64_t compressed = 0;
        uint64_t size = 0;
        uint32_t crc = 0;
        std::string header;
    };

    Status SetNames(const std::vector<SourceEntry>& entries, EntryRecord* records);
    Status ReadFile(size_t index, const SourceEntry& source);
    Status Queue(size_t index, std::unique_ptr<Chunk> chunk);
    Status WriteOldest();
    Status WritePiece(EntryRecord& r, size_t index, Chunk& c);
    std::unique_ptr<Chunk> NewChunk(size_t size);
    Status StartEntry(EntryRecord& r, std::string& keys);
    void KeepCheckKey(const EntryRecord& r);  // of an entry just begun, for the check
    Status WriteData(std::string& data);
    Status FinishEntry(EntryRecord& r);
    Status RewriteStored(EntryRecord& r, const SourceEntry& source);

    OutputFile& m_out;
    WriterOptions m_options;
    const std::vector<SourceEntry>* m_entries = nullptr;
    std::vector<EntryRecord>* m_records = nullptr;
    std::vector<FILETIME> m_opened;  // each file's time when it was read
    std::unique_ptr<EntryCipher> m_cipher;  // before the pool, whose threads use it
    Status m_cipherStatus;
    Current m_current;
    std::vector<AuthenticatedEntry> m_authenticated;  // with the check, as they were written
    size_t m_ahead = 0;
    std::shared_ptr<Batch> m_open;  // filling up, not yet handed to the pool
    std::unique_ptr<ChunkCompressor> m_inline;  // for a last small batch when no thread runs
    BufferShelf m_shelf;
    std::deque<Pending> m_pending;  // declared before the pool: pieces outlive its threads
    WorkerPool m_pool;
};

// DOS date and time (local) and the UTC Unix time of a file time.
void SetEntryTimes(EntryRecord& r, FILETIME modified);
