#pragma once
// The central directory written with the end records, in ZIP64 form when
// counts or offsets need it; old records (read by DirectoryReader) go back
// unchanged.

#include "archiver/DirectoryReader.h"
#include "archiver/EntryRecord.h"
#include "archiver/OutputFile.h"
#include "archiver/Status.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the old records (raw, count of them), then the new ones, then the end records.
Status WriteCentralDirectory(OutputFile& file, const std::string& oldRecords, uint64_t oldCount,
                             const std::vector<EntryRecord>& newRecords, const std::string& comment);
