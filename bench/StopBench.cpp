// How long a stop takes inside a large file: packs argv[1] into argv[2]
// through the batch engine and asks it to stop once half the bytes are read;
// prints the milliseconds from the request to the end of the batch, and
// whether anything of the archive was left behind.
#include "framework/AnsiText.h"
#include "pack/PackBatch.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace {

class StopView : public IPackView {
public:
    explicit StopView(CPackBatch& batch) : m_batch(batch) {}
    void OnPackProgress(const PackProgress& p) override
    {
        if (!m_asked && !p.counting && p.total && p.done >= p.total / 2) {
            QueryPerformanceCounter(&m_asked_at);
            m_asked = true;
            m_batch.Stop();
        }
    }
    void OnPackFinished(const PackOutcome& o) override
    {
        QueryPerformanceCounter(&m_ended);
        m_outcome = o;
    }
    double Ms() const
    {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return (m_ended.QuadPart - m_asked_at.QuadPart) * 1000.0 / f.QuadPart;
    }
    bool m_asked = false;
    PackOutcome m_outcome;

private:
    CPackBatch& m_batch;
    LARGE_INTEGER m_asked_at{};
    LARGE_INTEGER m_ended{};
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "stop_bench ITEM ARCHIVE\n");
        return 2;
    }
    CPackBatch batch;
    StopView view(batch);
    PackJob job;
    job.items.push_back(fw::Wide(argv[1]));
    job.archives.push_back(fw::Wide(argv[2]));
    if (batch.Start(job, view)) return 1;
    batch.Wait();
    const std::string archive = std::string(argv[2]) + ".zip";
    std::printf("stopped=%d asked=%d ms=%.1f archive_left=%d\n", view.m_outcome.result == PackOutcome::Stopped,
                view.m_asked, view.Ms(), GetFileAttributesA(archive.c_str()) != INVALID_FILE_ATTRIBUTES);
    return 0;
}
