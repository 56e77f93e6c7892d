#pragma once
// The batch that packs the items of a drop or of the command line, one
// archiver call per item, on a worker thread of its own. What it needs is
// copied when it starts (PackJob), so controls changed meanwhile only affect
// the next batch. It reports to a view; a stop takes effect inside an item
// when the archiver offers progress, else between items.
//
// An archiver with progress totals each call itself, so the first item
// starts at once: only the items after it are counted, beside the packing.
// A library without it has every item counted before the first starts.

#include "pack/ItemCount.h"
#include "pack/Refusal.h"
#include "pack/SourceBytes.h"
#include "pack/ZipItem.h"
#include "pack/ZipOptions.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct PackJob {
    std::vector<std::wstring> items;     // full paths, packed in this order
    std::vector<std::wstring> archives;  // one archive path per item
    std::wstring password;               // empty: no encryption
    ZipOptions options;
    // The library the job was built for (it decided which names can be
    // packed); null: the batch loads it itself.
    std::shared_ptr<const CArchiver> archiver;
    // Items an archiver without the wide entry points cannot be handed, left
    // out of items; the driver names them when the batch ends.
    std::vector<std::wstring> refused;
};

struct PackProgress {
    size_t item = 0;   // index of the item being packed
    size_t items = 0;  // how many the batch has
    std::wstring path;   // that item
    std::wstring entry;  // file being read inside it ('/' separated), "" when not known
    unsigned long long done = 0;   // bytes of file data, whole batch
    unsigned long long total = 0;
    // Some item's size is not known yet (still being listed): total is only
    // a floor, no percent or time left can be had from it.
    bool counting = false;
};

struct PackOutcome {
    enum Result { Packed, Failed, Stopped };
    Result result = Packed;
    size_t packed = 0;  // items finished before the end
    Refusal failure;    // Failed: "圧縮エラーが発生しました" and the archiver's words
};

// Implemented by what shows the batch. Both are called on the worker thread.
class IPackView {
public:
    virtual ~IPackView() = default;
    virtual void OnPackProgress(const PackProgress& progress) = 0;
    // The last call for the batch; the worker ends right after it.
    virtual void OnPackFinished(const PackOutcome& outcome) = 0;
};

class CPackBatch {
public:
    // counter sizes the items (tests count its calls).
    explicit CPackBatch(ItemCounter counter = SourceBytes);
    CPackBatch(const CPackBatch&) = delete;
    CPackBatch& operator=(const CPackBatch&) = delete;
    // Stops a running batch and waits for it: no archive is left half-written.
    ~CPackBatch();

    // true on failure (a batch still runs, the job is empty or malformed, or
    // no thread could be started; the view then hears nothing).
    bool Start(PackJob job, IPackView& view);
    // Asks the batch to stop; returns at once.
    void Stop();
    // Waits for the worker to end (after OnPackFinished); at once when idle.
    void Wait();
    // A worker exists that has not been waited for.
    bool Running() const { return m_thread.joinable(); }

private:
    void Run() noexcept;

    ItemCounter m_counter;
    PackJob m_job;
    IPackView* m_view = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
