// The rollback file's bytes decoded, on arbitrary bytes: what decodes is
// written again byte for byte, and no part of it cut short decodes.
// sources: archiver/RollbackRecord.cpp

#include "archiver/RollbackRecord.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    RollbackRecord r;
    if (DecodeRollback(bytes, size, r) != RollbackParse::Ok) return 0;
    if (r.start > r.length || r.tail.size() != r.length - r.start || r.recordsSize > r.tail.size()) abort();
    if (EncodeRollback(r) != std::string(bytes, size)) abort();

    // What a crash while writing leaves is never taken for a whole file.
    for (const size_t cut : {size_t(0), size_t(1), size_t(8), size / 2, size - 4, size - 1}) {
        RollbackRecord partial;
        if (cut < size && DecodeRollback(bytes, cut, partial) == RollbackParse::Ok) abort();
    }
    return 0;
}
