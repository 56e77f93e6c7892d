#pragma once
// Progress of one archiver call, reported through the caller's callback,
// which may ask to stop: every report then fails with the stop reason, so
// the call unwinds like any other failure.

#include "archiver/Status.h"
#include "archiver/ZipWithProgress.h"

#include <cstdint>
#include <string>

class Progress {
public:
    // ZipWithProgress: the entry in ANSI text (UTF-8 where the code page cannot hold it).
    Progress(ZipProgressFn callback, void* user) : m_callback(callback), m_user(user) {}
    // ZipWithProgressW: the exact entry name.
    Progress(ZipProgressFnW callback, void* user) : m_wideCallback(callback), m_user(user) {}

    void SetTotal(uint64_t total) { m_total = total; }
    // bytes more of entry were read.
    Status Advance(uint64_t bytes, const std::wstring& entry);
    // Nothing read, but time passes (copying, stored again).
    Status Check();
    // The directory is about to be written.
    Status Directory();
    bool Stopped() const { return m_stopped; }

private:
    Status Report(bool directory);

    ZipProgressFn m_callback = nullptr;
    ZipProgressFnW m_wideCallback = nullptr;
    void* m_user;
    uint64_t m_done = 0;
    uint64_t m_total = 0;
    std::wstring m_entry;
    std::string m_entryText;
    bool m_stopped = false;
};
