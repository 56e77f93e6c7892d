/*
 * Lists a tree breadth-first from a shared queue. Run queues the root and drains on the calling
 * thread, and each listed folder's chosen children are queued in turn; helper threads join only
 * once two or more folders wait. m_pending counts folders queued or being listed, so each drainer
 * returns when it reaches zero, or when m_stop is set after an allocation failure. The destructor
 * stops and joins the helpers, so no thread outlives the lister.
 */
#include "archiver/FolderLister.h"

#include "archiver/Handles.h"
#include "archiver/Reason.h"
#include "archiver/SlimLock.h"

#include <algorithm>
#include <deque>
#include <thread>

namespace {

class TreeLister {
public:
    TreeLister(const GoInto& goInto, unsigned threads) : m_goInto(goInto), m_threads(threads) {}

    // After a normal run every helper has already returned at pending zero; the stop and the wake
    // cover helpers still waiting.
    ~TreeLister()
    {
        {
            SlimLockGuard lock(m_lock);
            m_stop = true;
        }
        WakeAllConditionVariable(&m_changed);
        for (std::thread& t : m_helpers) t.join();
    }

    void Run(FolderListing& root)
    {
        {
            SlimLockGuard lock(m_lock);
            m_queue.push_back(&root);
            m_pending = 1;
        }
        Drain(true);
    }

private:
    // Takes folders until none is queued or being listed.
    void Drain(bool caller)
    {
        for (;;) {
            FolderListing* folder = nullptr;
            {
                SlimLockGuard lock(m_lock);
                while (!m_stop && m_queue.empty() && m_pending > 0) lock.Wait(m_changed);
                if (m_stop || m_pending == 0) return;
                folder = m_queue.front();
                m_queue.pop_front();
            }
            // Listing runs outside the lock, so threads list different folders at the same time.
            List(*folder);
            bool more;
            {
                SlimLockGuard lock(m_lock);
                try {
                    for (auto& child : folder->folders) m_queue.push_back(child.get());
                    m_pending += folder->folders.size();
                } catch (...) {  // out of memory: everyone stops; what is unlisted stays marked so
                    m_stop = true;
                }
                // Decremented only after the children are added, so pending cannot reach zero
                // while work remains: a root with three subfolders goes 1, then 1 + 3 - 1 = 3.
                --m_pending;
                more = m_queue.size() >= 2;
            }
            // Waking after each folder lets waiters see new work or the final zero.
            WakeAllConditionVariable(&m_changed);
            // Helpers only once there is work to share: a small item never starts one.
            if (caller && more && m_helpers.empty()) StartHelpers();
        }
    }

    void List(FolderListing& folder)
    {
        // Marked done before listing, so a folder that fails to list still counts as done with its
        // status set; only a throw clears it.
        folder.done = true;
        try {
            folder.status = ListFolder(folder.path, folder.listed);
            if (!folder.status) return;
            for (const Listed& l : folder.listed) {
                if (!m_goInto(l)) continue;
                folder.folders.emplace_back(new FolderListing());
                folder.folders.back()->path = folder.path + L"\\" + l.name;
            }
        } catch (...) {  // out of memory: the walk reports it for this folder
            folder.folders.clear();
            folder.done = false;
        }
    }

    void StartHelpers()
    {
        try {
            for (unsigned i = 1; i < m_threads; ++i)
                m_helpers.emplace_back([this] {
                    try {
                        Drain(false);
                    } catch (...) {  // a thread entry lets nothing escape
                    }
                });
        } catch (...) {  // no thread to be had: the calling one lists the rest
        }
    }

    const GoInto& m_goInto;
    unsigned m_threads;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    std::deque<FolderListing*> m_queue;
    size_t m_pending = 0;  // queued or being listed
    bool m_stop = false;
    std::vector<std::thread> m_helpers;  // last: joined before the rest goes
};

} // namespace

Status ListFolder(const std::wstring& folder, std::vector<Listed>& listed)
{
    WIN32_FIND_DATAW data;
    ScopedFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.Valid()) {
        // Nothing matched: an empty listing, not a failure.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return Status();
        return reason::Fail("フォルダーの中を読めません", folder, GetLastError());
    }
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        listed.push_back({name, data.dwFileAttributes, data.ftLastWriteTime,
                          (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
    } while (FindNextFileW(find.Get(), &data));
    // Read at once: the loop ends on any FindNextFileW failure, and only ERROR_NO_MORE_FILES means
    // the listing is complete.
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) return reason::Fail("フォルダーの中を読めません", folder, error);
    // Case-insensitive ordinal order, which does not depend on the system locale.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    listed.shrink_to_fit();
    return Status();
}

std::unique_ptr<FolderListing> ListTree(const std::wstring& path, const GoInto& goInto, unsigned threads)
{
    std::unique_ptr<FolderListing> root(new FolderListing());
    root->path = path;
    // Zero threads is taken as one, the caller's own.
    TreeLister lister(goInto, std::max(1u, threads));
    lister.Run(*root);
    return root;
}
