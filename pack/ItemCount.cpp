#include "pack/ItemCount.h"

#include <algorithm>
#include <system_error>

CItemCount::~CItemCount()
{
    m_end = true;
    if (m_thread.joinable()) m_thread.join();
}

void CItemCount::Start(const std::vector<std::wstring>& items, size_t from, bool beside, const std::atomic<bool>& stop)
{
    m_items = &items;
    m_from = std::min(from, items.size());
    m_through.assign(items.size(), 0);
    m_counted.store(m_from, std::memory_order_release);
    if (m_from == items.size()) return;  // a batch of one item: nothing to count
    if (beside) {
        try {
            // Its own flag: a count beside ends with this object, however the
            // batch ends.
            m_thread = std::thread([this] { Count(m_end); });
            return;
        } catch (const std::system_error&) {
            // No thread: counted here, as a library without progress needs.
        }
    }
    Count(stop);
}

unsigned long long CItemCount::BytesAfter(size_t i) const
{
    const size_t counted = Counted();
    const size_t first = std::max(i + 1, m_from);
    if (counted <= first) return 0;
    return m_through[counted - 1] - (first > m_from ? m_through[first - 1] : 0);
}

void CItemCount::Count(const std::atomic<bool>& stop) noexcept
{
    unsigned long long sum = 0;
    for (size_t i = m_from; i < m_through.size() && !stop; ++i) {
        unsigned long long bytes = 0;
        try {
            bytes = m_counter((*m_items)[i], stop);
        } catch (...) {
            // Out of memory deep in a tree: the item counts 0 until its own
            // call reports, rather than holding the total back for good.
        }
        // A walk cut short is not a count.
        if (stop) break;
        sum += bytes;
        m_through[i] = sum;
        m_counted.store(i + 1, std::memory_order_release);
    }
}
