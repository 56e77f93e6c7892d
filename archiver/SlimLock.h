#pragma once
// A slim lock held for one scope: released on every way out, a throw included,
// so a failure can never leave it taken and the next taker waiting forever.

#include <windows.h>

class SlimLockGuard {
public:
    explicit SlimLockGuard(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~SlimLockGuard() { ReleaseSRWLockExclusive(&m_lock); }
    SlimLockGuard(const SlimLockGuard&) = delete;
    SlimLockGuard& operator=(const SlimLockGuard&) = delete;

    // Waits on cv, the lock given up meanwhile and held again after.
    void Wait(CONDITION_VARIABLE& cv) { SleepConditionVariableSRW(&cv, &m_lock, INFINITE, 0); }

private:
    SRWLOCK& m_lock;
};
