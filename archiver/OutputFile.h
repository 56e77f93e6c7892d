#pragma once
// The archive file being written: buffered writes, a known position, and the
// seeks, reads and truncation that patching and rolling back need.

#include "archiver/ArchiveSource.h"
#include "archiver/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>

class OutputFile : public ArchiveSource {
public:
    OutputFile() = default;
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A new file that must not exist yet (hidden while it is incomplete).
    Status Create(const std::wstring& path, bool hidden);
    // An existing archive, kept from every other writer and reader meanwhile.
    Status OpenExisting(const std::wstring& path);
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // While on, the system removes the file once it is closed, also when the
    // process dies; a file made with Create may be marked so.
    Status DeleteWhenClosed(bool on);
    // The file's volume serial number and index there, which no other file shares.
    Status DiskIdentity(uint32_t& volumeSerial, uint64_t& fileIndex);

    Status Write(const void* data, size_t size);
    Status Write(const std::string& s) { return Write(s.data(), s.size()); }
    uint64_t Position() const { return m_position + m_buffer.size(); }
    Status Seek(uint64_t position);
    Status ReadAt(uint64_t position, void* data, size_t size) override;
    uint64_t Size() override;
    Status TruncateHere();
    Status Flush();   // buffer to the system
    Status Sync();    // and through to the disk
    void Close();

    const std::wstring& Path() const { return m_path; }
    // The name reasons give: a temporary file stands for the archive it becomes.
    void ShowAs(const std::wstring& path) { m_shown = path; }
    const std::wstring& Shown() const { return m_shown.empty() ? m_path : m_shown; }

private:
    Status WriteRaw(const void* data, size_t size);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    std::wstring m_shown;
    uint64_t m_position = 0;  // of the buffer's first byte
    std::string m_buffer;
};

constexpr size_t kOutputBuffer = 1024 * 1024;
