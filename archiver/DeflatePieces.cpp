/*
 * Prepares independently compressed pieces to be joined into one deflate stream, and writes raw
 * data as stored blocks. MakeOpen inflates a piece with zlib, stopping at each block boundary to
 * learn where the final block starts and ends. It checks the size and the trailing padding, then
 * clears the final flag and appends an empty stored block. One z_stream and one scratch buffer are
 * reused across calls.
 */
#include "archiver/DeflatePieces.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>

PieceJoiner::PieceJoiner() : m_stream(new z_stream())
{
    // Negative window bits select raw deflate with no zlib header. If initialisation fails,
    // m_ready stays false and every MakeOpen returns false.
    m_ready = inflateInit2(m_stream, -MAX_WBITS) == Z_OK;
}

PieceJoiner::~PieceJoiner()
{
    if (m_ready) inflateEnd(m_stream);
    delete m_stream;
}

bool PieceJoiner::MakeOpen(std::string& deflated, size_t inputSize, uint32_t* inflatedCrc)
{
    if (!m_ready || deflated.empty() || inflateReset(m_stream) != Z_OK) return false;
    // One byte more than expected, so a stream that inflates too long is caught.
    if (m_scratch.size() < inputSize + 1) m_scratch.resize(inputSize + 1);
    z_stream& s = *m_stream;
    s.next_in = reinterpret_cast<Bytef*>(&deflated[0]);
    s.avail_in = uInt(deflated.size());
    s.next_out = reinterpret_cast<Bytef*>(&m_scratch[0]);
    s.avail_out = uInt(inputSize + 1);
    uint64_t blockStart = 0, end = 0;
    for (;;) {
        const uLong before = s.total_in + s.total_out;
        const int rc = inflate(m_stream, Z_BLOCK);
        if (rc != Z_OK) return false;  // the end comes as a boundary below, never past it
        // In data_type, 128 marks a stop at a block boundary and 64 marks that the last block has
        // just ended. The low 3 bits count the unused bits of the last input byte, which turns
        // total_in into a bit position.
        const bool boundary = (s.data_type & 128) != 0;
        const uint64_t bit = uint64_t(s.total_in) * 8 - uint64_t(s.data_type & 7);
        if (boundary && (s.data_type & 64)) {
            end = bit;
            break;
        }
        // At each boundary the start of the next block is kept, so when the final block ends,
        // blockStart is where that block's header, and its BFINAL bit, begins.
        if (boundary) blockStart = bit;
        else if (s.total_in + s.total_out == before) return false;  // stuck: truncated
    }
    if (s.total_out != inputSize) return false;
    // Only padding may follow the final block.
    if ((end + 7) / 8 != deflated.size()) return false;
    if (inflatedCrc) *inflatedCrc = libdeflate_crc32(0, m_scratch.data(), inputSize);

    // BFINAL is the first bit of a block header, and deflate fills bits from the low end of each
    // byte.
    deflated[size_t(blockStart / 8)] &= char(~(1u << (blockStart % 8)));
    if (end % 8) deflated.back() &= char((1u << (end % 8)) - 1);
    // The bits after the end were zeroed, so the new 3 header bits read as 000: not final, stored.
    // For end = 99, (99+3+7)/8 = 13 bytes; for end = 102 it is 14, and the added zero byte holds
    // the header.
    deflated.resize(size_t((end + 3 + 7) / 8), '\0');  // room for the empty block's 3 header bits
    deflated.append("\0\0\xff\xff", 4);
    return true;
}

void AppendStoredBlocks(std::string& out, const char* data, size_t size, bool final)
{
    size_t done = 0;
    // The do-while writes one block even for size 0. With final set, that block is the five bytes
    // 01 00 00 FF FF.
    do {
        const size_t n = std::min<size_t>(size - done, 65535);
        const bool last = done + n == size;
        // The output is byte-aligned here, so one byte holds BFINAL, BTYPE 00 and the padding.
        out += char(last && final ? 1 : 0);
        out += char(n & 0xFF);
        out += char(n >> 8);
        out += char(~n & 0xFF);
        out += char((~n >> 8) & 0xFF);
        out.append(data + done, n);
        done += n;
    } while (done < size);
}
