#pragma once
// Deflate of one piece of a file. A file is cut into pieces that are
// compressed independently (on any thread, without the history of the piece
// before) and joined into one deflate stream when written in order (see
// DeflatePieces.h). A piece that deflate would not shrink is kept as it is;
// a small file is read whole by the thread that compresses it.

#include "archiver/DeflatePieces.h"
#include "archiver/EntryCipher.h"
#include "archiver/SourceTree.h"
#include "archiver/Status.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct libdeflate_compressor;
struct libdeflate_decompressor;

struct Chunk {
    // A small file is read by the worker: its entry and the base folder.
    const SourceEntry* source = nullptr;
    const std::wstring* base = nullptr;
    std::string input;       // kept while it may still be written as it is
    size_t size = 0;         // of the input
    bool first = true;
    bool last = true;
    // Results.
    std::string output;      // deflate data, empty when the input is stored
    bool stored = false;     // deflate would not shrink it
    uint32_t crc = 0;
    Status status;           // the small file could not be read
    bool failed = false;     // compression failed (or memory ran out)
    bool mismatch = false;   // checked: the deflate data inflates to other bytes than were read
    std::string keys;        // the entry's key material, made ahead with its first piece
};

// One set of deflate states, reused for every piece a thread compresses.
// With a cipher, the key material of each entry is made here too, so that
// costly key derivation runs on every thread rather than on the writer's.
// With check, every piece deflated is inflated back and its CRC compared
// with that of the bytes read: a piece that would join others is inflated
// anyway to find its last block, so only the last piece of a file (or a
// small file whole) costs an inflate of its own.
class ChunkCompressor {
public:
    ChunkCompressor(int level, const EntryCipher* cipher, bool check);
    ~ChunkCompressor();
    ChunkCompressor(const ChunkCompressor&) = delete;
    ChunkCompressor& operator=(const ChunkCompressor&) = delete;

    void Compress(Chunk& chunk);

private:
    bool LooksIncompressible(const std::string& data);
    void Deflate(Chunk& chunk);
    bool InflatesTo(const std::string& deflated, size_t size, uint32_t crc);

    libdeflate_compressor* m_deflate;
    libdeflate_compressor* m_probe;  // fast level for the sample test
    libdeflate_decompressor* m_inflate = nullptr;  // with the check only
    PieceJoiner m_joiner;
    const EntryCipher* m_cipher;
    bool m_check;
    std::string m_scratch;
};

constexpr size_t kChunkSize = 1024 * 1024;
// Pieces at least this large are sampled before deflate spends time on them.
constexpr size_t kProbeFrom = 32 * 1024;
