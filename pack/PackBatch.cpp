#include "pack/PackBatch.h"

#include "pack/ProgressText.h"

#include <new>
#include <system_error>
#include <utility>

namespace {

// One item's call: archiver figures turned into the batch's, and the stop
// passed back. The item counts its listing until the archiver reports its
// own total, which then replaces it.
class ItemProgress : public ZipItemProgress {
public:
    ItemProgress(IPackView& view, PackProgress& state, const CItemCount& sizes, size_t item, unsigned long long before,
                 const std::atomic<bool>& stop)
        : m_view(view), m_state(state), m_sizes(sizes), m_item(item), m_before(before),
          m_known(sizes.Known(item)), m_bytes(m_known ? sizes.Bytes(item) : 0), m_stop(stop)
    {
    }

    bool OnZipProgress(unsigned long long done, unsigned long long total, const wchar_t* entry) override
    {
        if (m_stop) return false;
        // Every report comes after the archiver has listed the item.
        m_bytes = total;
        m_known = true;
        m_state.entry = entry;
        Report(done);
        return !m_stop;
    }

    // Tells the view: done bytes of this item read.
    void Report(unsigned long long done)
    {
        m_state.done = m_before + (done < m_bytes ? done : m_bytes);
        m_state.total = m_before + m_bytes + m_sizes.BytesAfter(m_item);
        m_state.counting = !m_known || !m_sizes.KnownAfter(m_item);
        m_view.OnPackProgress(m_state);
    }

    // The item's bytes as last known (0 when never known).
    unsigned long long Bytes() const { return m_bytes; }

private:
    IPackView& m_view;
    PackProgress& m_state;
    const CItemCount& m_sizes;
    size_t m_item;
    unsigned long long m_before;
    bool m_known;
    unsigned long long m_bytes;
    const std::atomic<bool>& m_stop;
};

} // namespace

CPackBatch::CPackBatch(ItemCounter counter) : m_counter(counter) {}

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
        PackProgress state;
        state.items = count;
        // Loaded once for every item. An archiver that totals each call
        // itself needs no listing of the item it starts with; the later ones
        // are counted beside it, off the way to the first call.
        const std::shared_ptr<const CArchiver> archiver =
            m_job.archiver ? m_job.archiver : std::make_shared<const CArchiver>();
        const bool totals = archiver->ReportsProgress();
        CItemCount sizes(m_counter);
        sizes.Start(m_job.items, totals ? 1 : 0, totals, m_stop);
        unsigned long long before = 0;
        for (size_t i = 0; i < count; ++i) {
            if (m_stop) {
                outcome.result = PackOutcome::Stopped;
                break;
            }
            state.item = i;
            state.path = m_job.items[i];
            state.entry.clear();
            ItemProgress progress(*m_view, state, sizes, i, before, m_stop);
            progress.Report(0);

            // A call ended at our word is a stop, whatever the library made of it.
            if (Refusal failed = archiver->Pack(m_job.items[i], m_job.archives[i], m_job.password, m_job.options, &progress)) {
                outcome.result = m_stop ? PackOutcome::Stopped : PackOutcome::Failed;
                if (outcome.result == PackOutcome::Failed) outcome.failure = std::move(failed);
                break;
            }
            outcome.packed = i + 1;
            before += progress.Bytes();
            state.done = before;
            state.total = before + sizes.BytesAfter(i);
            state.counting = !sizes.KnownAfter(i);
            state.entry.clear();
            m_view->OnPackProgress(state);
        }
    } catch (const std::bad_alloc&) {
        outcome.result = PackOutcome::Failed;
        outcome.failure = Refuse(FailureText(L"メモリが不足しています"), MB_ICONERROR);
    } catch (...) {
        outcome.result = PackOutcome::Failed;
        outcome.failure = Refuse(FailureText(std::wstring()), MB_ICONERROR);
    }
    try {
        m_view->OnPackFinished(outcome);
    } catch (...) {
        // The view failed to take the outcome; nothing is left to tell.
    }
}
