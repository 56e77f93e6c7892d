#pragma once
// Pieces of one deflate stream made apart. Each piece is compressed on its
// own (any thread, no history from the piece before) into a complete stream;
// all but the last are then cut back to end on a byte boundary, so the pieces
// written one after another form a single stream that any reader inflates.

#include <cstddef>
#include <cstdint>
#include <string>

struct z_stream_s;

// Turns a complete raw deflate stream into a piece that others may follow:
// the final-block flag of its last block is cleared and the stream ends with
// an empty stored block (3 bits, padding, 00 00 FF FF), which leaves the next
// piece starting on a byte. The final block is found by inflating the piece
// once with zlib, which stops at every block boundary and tells its bit.
class PieceJoiner {
public:
    PieceJoiner();
    ~PieceJoiner();
    PieceJoiner(const PieceJoiner&) = delete;
    PieceJoiner& operator=(const PieceJoiner&) = delete;

    // inputSize is what the stream inflates to. False when it is not one
    // whole stream of that size (the piece must not be used then). With
    // inflatedCrc, the CRC of what the stream inflated to comes back there:
    // the piece is checked against the data read at the cost of a checksum.
    bool MakeOpen(std::string& deflated, size_t inputSize, uint32_t* inflatedCrc = nullptr);

private:
    z_stream_s* m_stream;
    bool m_ready;
    std::string m_scratch;
};

// Data as deflate stored blocks (at most 65,535 bytes each), starting on a
// byte boundary; the last block is final when final is set.
void AppendStoredBlocks(std::string& out, const char* data, size_t size, bool final);
