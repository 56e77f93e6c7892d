#pragma once
// The sizes of a batch's items, counted in order either at once or on a
// thread of its own beside the packing, so that no listing has to end before
// the first archiver call starts. What is counted so far can be read from
// the batch's worker at any time.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Bytes of file data of one item (SourceBytes); ends early once stop is set.
using ItemCounter = unsigned long long (*)(const std::wstring& path, const std::atomic<bool>& stop);

class CItemCount {
public:
    explicit CItemCount(ItemCounter counter) : m_counter(counter) {}
    CItemCount(const CItemCount&) = delete;
    CItemCount& operator=(const CItemCount&) = delete;
    // Ends a count beside and waits for it.
    ~CItemCount();

    // Counts items[from..] (items must outlive this object). beside: on a
    // thread of its own, returning at once (counted here when no thread can
    // be started); else here, ending early once stop is set. Items before
    // from are never counted. Call once.
    void Start(const std::vector<std::wstring>& items, size_t from, bool beside, const std::atomic<bool>& stop);

    // Item i has been counted.
    bool Known(size_t i) const { return i >= m_from && i < Counted(); }
    // Its bytes, once Known(i).
    unsigned long long Bytes(size_t i) const { return m_through[i] - (i > m_from ? m_through[i - 1] : 0); }
    // Bytes of the items after i counted so far.
    unsigned long long BytesAfter(size_t i) const;
    // Every item after i has been counted.
    bool KnownAfter(size_t i) const { return i + 1 >= m_through.size() || Counted() == m_through.size(); }

private:
    size_t Counted() const { return m_counted.load(std::memory_order_acquire); }
    void Count(const std::atomic<bool>& stop) noexcept;

    ItemCounter m_counter;
    const std::vector<std::wstring>* m_items = nullptr;
    size_t m_from = 0;
    // m_through[i]: bytes of items from..i, written before m_counted passes i.
    std::vector<unsigned long long> m_through;
    std::atomic<size_t> m_counted{0};
    std::atomic<bool> m_end{false};
    std::thread m_thread;
};
