#pragma once
// One file being packed. Its size and time are taken when it is opened, or
// from the folder listing for a file read in one go; a file that ends early,
// grows, or is written to meanwhile is a failure, never an entry stored short.

#include "archiver/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>

class SourceFile {
public:
    SourceFile() = default;
    ~SourceFile() { Close(); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Reasons name path as the user knows it.
    Status Open(const std::wstring& path);
    // Size from the folder listing: no question to the system beyond the open
    // (each costs a server round trip under Wine).
    Status OpenListed(const std::wstring& path, uint64_t size);
    uint64_t Size() const { return m_size; }
    FILETIME Modified() const { return m_modified; }
    uint64_t Remaining() const { return m_size - m_read; }

    // Reads exactly size bytes (at most Remaining()).
    Status Read(void* data, size_t size);
    // At the end: nothing more to read, size and time unchanged.
    Status Finish();
    // The whole file in one read of a byte more than its size, which shows
    // both a file that ended early and one that grew.
    Status ReadWhole(std::string& data);
    void Close();

private:
    Status OpenHandle(const std::wstring& path);
    Status Changed() const;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    uint64_t m_size = 0;
    uint64_t m_read = 0;
    FILETIME m_modified{};
};
