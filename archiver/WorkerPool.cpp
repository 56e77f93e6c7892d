/*
 * Compresses batches of chunks on threads created at the first Submit. Each thread runs Run with
 * its own ChunkCompressor. It takes batches from m_queue under m_lock, compresses every chunk,
 * sets done under the lock and wakes the waiters on m_done. Wait sleeps on m_done until its batch
 * is done. The destructor sets m_stop, drops the queued batches and joins every thread.
 */
#include "archiver/WorkerPool.h"

#include "archiver/FaultPoints.h"
#include "archiver/SlimLock.h"

#include <new>

#include <algorithm>

WorkerPool::WorkerPool(unsigned threads, int level, const EntryCipher* cipher, bool check)
    : m_count(std::max(1u, threads)), m_level(level), m_cipher(cipher), m_check(check)
{
}

WorkerPool::~WorkerPool()
{
    {
        SlimLockGuard lock(m_lock);
        m_stop = true;
        m_queue.clear();
    }
    // All threads are woken so each idle one sees m_stop and returns.
    WakeAllConditionVariable(&m_work);
    for (std::thread& t : m_threads) t.join();
}

unsigned WorkerPool::DefaultThreads()
{
    return std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
}

void WorkerPool::Submit(const std::shared_ptr<Batch>& batch)
{
    // A thread entry lets nothing escape: a throw there would end the process.
    if (m_threads.empty())
        for (unsigned i = 0; i < m_count; ++i)
            m_threads.emplace_back([this] {
                try {
                    Run(m_level);
                } catch (...) {
                }
            });
    {
        SlimLockGuard lock(m_lock);
        // The fault throws before the push, so the batch is neither queued nor marked submitted.
        if (fault::Hit("submit")) throw std::bad_alloc();
        m_queue.push_back(batch);
    }
    batch->submitted = true;
    WakeConditionVariable(&m_work);
}

void WorkerPool::Wait(const Batch& batch)
{
    SlimLockGuard lock(m_lock);
    while (!batch.done) lock.Wait(m_done);
}

void WorkerPool::Run(int level)
{
    ChunkCompressor compressor(level, m_cipher, m_check);
    for (;;) {
        std::shared_ptr<Batch> batch;
        {
            SlimLockGuard lock(m_lock);
            while (!m_stop && m_queue.empty()) lock.Wait(m_work);
            // Stop is tested before the queue, though the destructor has cleared the queue anyway.
            if (m_stop) return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }

        for (Chunk* chunk : batch->chunks) {
            try {
                compressor.Compress(*chunk);
            } catch (...) {  // out of memory: the writer reports it, the process lives on
                chunk->failed = true;
            }
        }

        {
            SlimLockGuard lock(m_lock);
            // done is set under the lock so a waiter cannot test it and then sleep past this wake.
            batch->done = true;
        }
        // Every waiter shares one condition variable, whatever batch it waits for, so all are
        // woken to recheck their own.
        WakeAllConditionVariable(&m_done);
    }
}
