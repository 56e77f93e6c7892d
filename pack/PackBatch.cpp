#include "pack/PackBatch.h"

#include "pack/SourceBytes.h"
#include "pack/ZipItem.h"

#include <new>
#include <system_error>
#include <utility>

namespace {

// One item's call: archiver figures turned into the batch's, and the stop
// passed back.
class ItemProgress : public ZipItemProgress {
public:
    ItemProgress(IPackView& view, PackProgress& state, unsigned long long before, unsigned long long listed,
                 const std::atomic<bool>& stop)
        : m_view(view), m_state(state), m_before(before), m_listed(listed), m_rest(state.total - before - listed), m_stop(stop)
    {
    }

    bool OnZipProgress(unsigned long long done, unsigned long long total, const char* entry) override
    {
        if (m_stop) return false;
        // The archiver's own count replaces the listing of this item.
        if (total) m_listed = total;
        m_state.done = m_before + (done < m_listed ? done : m_listed);
        m_state.total = m_before + m_listed + m_rest;
        m_state.entry = entry;
        m_view.OnPackProgress(m_state);
        return !m_stop;
    }

    unsigned long long Listed() const { return m_listed; }

private:
    IPackView& m_view;
    PackProgress& m_state;
    unsigned long long m_before;
    unsigned long long m_listed;
    unsigned long long m_rest;
    const std::atomic<bool>& m_stop;
};

} // namespace

CPackBatch::~CPackBatch()
{
    Stop();
    Wait();
}

bool CPackBatch::Start(PackJob job, IPackView& view)
{
    if (Running() || job.items.empty() || job.items.size() != job.archives.size()) return true;
    m_job = std::move(job);
    m_view = &view;
    m_stop = false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return true;
    }
    return false;
}

void CPackBatch::Stop() { m_stop = true; }

void CPackBatch::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

void CPackBatch::Run() noexcept
{
    PackOutcome outcome;
    // Nothing thrown may leave the thread: it fails the batch instead.
    try {
        const size_t count = m_job.items.size();
        std::vector<unsigned long long> listed(count);
        PackProgress state;
        state.items = count;
        for (size_t i = 0; i < count && !m_stop; ++i) {
            listed[i] = SourceBytes(m_job.items[i]);
            state.total += listed[i];
        }
        unsigned long long before = 0;
        for (size_t i = 0; i < count; ++i) {
            if (m_stop) {
                outcome.result = PackOutcome::Stopped;
                break;
            }
            state.item = i;
            state.path = m_job.items[i];
            state.entry.Empty();
            state.done = before;
            m_view->OnPackProgress(state);

            ItemProgress progress(*m_view, state, before, listed[i], m_stop);
            CString reason;
            bool stopped = false;
            if (ZipItem(m_job.items[i], m_job.archives[i], m_job.password, &progress, reason, stopped,
                        m_job.options)) {
                outcome.result = stopped || m_stop ? PackOutcome::Stopped : PackOutcome::Failed;
                if (outcome.result == PackOutcome::Failed) outcome.reason = reason;
                break;
            }
            outcome.packed = i + 1;
            before += progress.Listed();
            state.total = before;
            for (size_t j = i + 1; j < count; ++j) state.total += listed[j];
            state.done = before;
            state.entry.Empty();
            m_view->OnPackProgress(state);
        }
    } catch (const std::bad_alloc&) {
        outcome.result = PackOutcome::Failed;
        outcome.reason = "メモリが不足しています";
    } catch (...) {
        outcome.result = PackOutcome::Failed;
        outcome.reason.Empty();
    }
    try {
        m_view->OnPackFinished(outcome);
    } catch (...) {
        // The view failed to take the outcome; nothing is left to tell.
    }
}
