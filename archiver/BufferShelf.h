#pragma once
// Large piece buffers kept for the next piece. Under Wine every large block
// the heap hands out is fresh memory from the system, so each new megabyte
// costs a page fault per page; a buffer used again costs none. Used by the
// writer's thread only: pieces are made and retired there.

#include <cstddef>
#include <string>
#include <vector>

class BufferShelf {
public:
    // Buffers smaller than this come from the heap's own reuse anyway.
    static constexpr size_t kFrom = 256 * 1024;

    explicit BufferShelf(size_t keep) : m_keep(keep) {}

    // An empty buffer, with room from an earlier piece when one is kept.
    void Lend(std::string& buffer)
    {
        if (m_kept.empty()) return;
        buffer.swap(m_kept.back());
        m_kept.pop_back();
        buffer.clear();
    }

    void Take(std::string& buffer)
    {
        if (buffer.capacity() < kFrom || m_kept.size() >= m_keep) return;
        m_kept.emplace_back();
        m_kept.back().swap(buffer);
    }

private:
    size_t m_keep;
    std::vector<std::string> m_kept;
};
