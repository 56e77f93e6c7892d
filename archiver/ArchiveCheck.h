#pragma once
// The check of what was written, before it replaces anything: each piece
// deflated is inflated back on its thread (ChunkCompressor), and what this
// file holds compares the archive as read back with what was meant. Every
// mismatch fails the call with the same opening words, naming the entry.

#include "archiver/EntryCipher.h"
#include "archiver/EntryRecord.h"
#include "archiver/OutputFile.h"
#include "archiver/SourceTree.h"
#include "archiver/Status.h"

#include <cstdint>
#include <string>
#include <vector>

// "書庫の検査で誤りが見つかりました: entry（detail）"
Status CheckFailed(const std::wstring& entry, const char* detail);
// The same with the reason why (which may name a file), after lead.
Status CheckFailed(const std::wstring& entry, const char* lead, const Status& why);

// What a central directory was written to hold: the old records kept as
// they were (raw, oldCount of them), then one record for each new entry.
struct MeantDirectory {
    uint64_t start = 0;  // where it was written
    const std::string* oldRecords = nullptr;
    uint64_t oldCount = 0;
    const std::vector<EntryRecord>* records = nullptr;
    const std::vector<SourceEntry>* entries = nullptr;  // the new entries' names, beside records
    const std::string* comment = nullptr;
};

// Reads the directory back from the file, its end records found as any
// reader finds them, and compares it with what was meant: where it starts,
// the number of entries, the comment, the old records byte for byte, and
// for each new record its name, offset, sizes, CRC, method and flags as the
// reader of other programs' archives sees them. Everything must be in the
// file (flushed, and nothing after the end records).
Status CheckDirectory(OutputFile& file, const MeantDirectory& meant);

// An entry whose form authenticates its data, as it was written.
struct AuthenticatedEntry {
    const EntryRecord* record;
    const std::wstring* name;
    std::string key;  // EntryCipher::CheckKey, wiped by the check
};

// Reads each entry back from the file (local header, cipher header, data,
// trailer) and has the cipher make its authentication code again over the
// data as written: the header must be the one given and the trailer written
// must be that code. Leaves the file's position where it was.
Status CheckAuthentication(OutputFile& file, EntryCipher& cipher, std::vector<AuthenticatedEntry>& entries);
