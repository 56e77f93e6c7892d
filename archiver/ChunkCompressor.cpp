#include "archiver/ChunkCompressor.h"

#include "archiver/BufferShelf.h"
#include "archiver/FaultPoints.h"
#include "archiver/Reason.h"
#include "archiver/SourceFile.h"

#include <libdeflate.h>

namespace {

constexpr size_t kSamples = 4;
constexpr size_t kSampleSize = 4096;

Status ReadSmallFile(const Chunk& chunk, std::string& data)
{
    SourceFile file;
    const std::wstring path = SourcePath(*chunk.base, *chunk.source);
    ZIP_TRY(file.OpenListed(path, chunk.size));
    return file.ReadWhole(data);
}

// Lets go of a buffer no longer needed, so pieces waiting for the writer stay
// small; a buffer lent by the writer keeps its room for the next piece.
void Drop(std::string& buffer)
{
    if (buffer.capacity() >= BufferShelf::kFrom) buffer.clear();
    else std::string().swap(buffer);
}

} // namespace

ChunkCompressor::ChunkCompressor(int level, const EntryCipher* cipher, bool check)
    : m_deflate(libdeflate_alloc_compressor(level)), m_probe(libdeflate_alloc_compressor(1)), m_cipher(cipher),
      m_check(check)
{
    if (check) m_inflate = libdeflate_alloc_decompressor();
}

ChunkCompressor::~ChunkCompressor()
{
    libdeflate_free_compressor(m_deflate);
    libdeflate_free_compressor(m_probe);
    if (m_inflate) libdeflate_free_decompressor(m_inflate);
}

void ChunkCompressor::Compress(Chunk& chunk)
{
    if (chunk.source) {
        chunk.status = ReadSmallFile(chunk, chunk.input);
        if (!chunk.status) return;
    }
    // A failure leaves no keys: the writer makes them again and reports it.
    if (m_cipher && chunk.first && !m_cipher->Prepare(chunk.keys)) chunk.keys.clear();
    chunk.crc = libdeflate_crc32(0, chunk.input.data(), chunk.input.size());
    chunk.stored = chunk.input.empty() || (chunk.input.size() >= kProbeFrom && LooksIncompressible(chunk.input));
    if (!chunk.stored) Deflate(chunk);
    // Keep only what may be written. A later piece may still be stored as it
    // is when the first one was.
    if (chunk.stored) Drop(chunk.output);
    else if (chunk.first) Drop(chunk.input);
}

bool ChunkCompressor::LooksIncompressible(const std::string& data)
{
    // A few samples spread over the piece at the fastest level: data that
    // saves under 1/64 there (photos, videos, archives) is not worth deflate.
    char out[kSampleSize];
    const size_t step = (data.size() - kSampleSize) / (kSamples - 1);
    for (size_t i = 0; i < kSamples; ++i)
        if (libdeflate_deflate_compress(m_probe, data.data() + i * step, kSampleSize, out,
                                        kSampleSize - kSampleSize / 64) != 0)
            return false;
    return true;
}

void ChunkCompressor::Deflate(Chunk& chunk)
{
    if (!m_deflate || !m_probe || (m_check && !m_inflate)) {
        chunk.failed = true;  // out of memory
        return;
    }
    const size_t n = chunk.input.size();
    // Room for one byte less than the input, less the join marker of an open
    // piece: what does not fit would be no smaller than the data itself.
    const size_t room = chunk.last ? n - 1 : (n > 8 ? n - 8 : 0);
    if (m_scratch.size() < n) m_scratch.resize(n);
    const size_t size = room ? libdeflate_deflate_compress(m_deflate, chunk.input.data(), n, &m_scratch[0], room) : 0;
    if (size == 0) {
        chunk.stored = true;
        return;
    }
    chunk.output.assign(m_scratch, 0, size);
    if (fault::Hit("piece")) {
        // As a fault in deflate or in memory would leave it: a stream that
        // inflates, to the wrong bytes.
        std::string other = chunk.input;
        other[n / 2] ^= 0x20;
        chunk.output.assign(m_scratch, 0, libdeflate_deflate_compress(m_deflate, other.data(), n, &m_scratch[0], n));
    }
    if (!chunk.last) {
        uint32_t inflated = 0;
        if (!m_joiner.MakeOpen(chunk.output, n, m_check ? &inflated : nullptr)) chunk.failed = true;
        else if (m_check && inflated != chunk.crc) chunk.mismatch = true;
    } else if (m_check && !InflatesTo(chunk.output, n, chunk.crc)) {
        chunk.mismatch = true;
    }
}

// The whole stream inflates to exactly size bytes with that CRC. The
// deflate output has been copied out, so the scratch buffer takes it.
bool ChunkCompressor::InflatesTo(const std::string& deflated, size_t size, uint32_t crc)
{
    size_t in = 0, out = 0;
    return libdeflate_deflate_decompress_ex(m_inflate, deflated.data(), deflated.size(), &m_scratch[0], size, &in,
                                            &out) == LIBDEFLATE_SUCCESS &&
           in == deflated.size() && out == size && libdeflate_crc32(0, m_scratch.data(), size) == crc;
}
