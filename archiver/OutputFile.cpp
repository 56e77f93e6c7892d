/*
 * Wraps one Win32 handle with a 1 MiB write buffer. Write appends to m_buffer, Flush hands it to
 * WriteRaw, and m_position tracks the file offset of the buffer's first byte, so Position is the
 * logical end of what was written. Seek, ReadAt, TruncateHere and Sync flush first, so buffered
 * bytes land where they were written before the file pointer moves.
 */
#include "archiver/OutputFile.h"

#include "archiver/FaultPoints.h"
#include "archiver/Reason.h"

#include <algorithm>

namespace {

// Keeps the system's error for the caller: building the reason may change it.
Status DiskError(const char* what, const std::wstring& path)
{
    const DWORD error = GetLastError();
    Status s = reason::Fail(what, path, error);
    SetLastError(error);
    return s;
}

} // namespace

Status OutputFile::Create(const std::wstring& path, bool hidden)
{
    Close();
    // Share mode 0 keeps other openers out; DELETE access is what setting FileDispositionInfo in
    // DeleteWhenClosed requires.
    m_handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return DiskError("書庫を作成できません", path);
    m_path = path;
    m_shown.clear();
    m_position = 0;
    return Status();
}

Status OutputFile::OpenExisting(const std::wstring& path)
{
    Close();
    m_handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        // A file held by another program gets its own message, without the system's text.
        if (GetLastError() == ERROR_SHARING_VIOLATION) return reason::Fail("書庫が他のプログラムで使用中です", path);
        return DiskError("書庫を開けません", path);
    }
    m_path = path;
    m_shown.clear();
    m_position = 0;
    return Status();
}

Status OutputFile::DeleteWhenClosed(bool on)
{
    FILE_DISPOSITION_INFO disposition{BOOLEAN(on ? TRUE : FALSE)};
    if (!SetFileInformationByHandle(m_handle, FileDispositionInfo, &disposition, sizeof disposition))
        return DiskError(on ? "作業用のファイルを後で消えるように設定できません" : "作業用のファイルを残すように設定できません", m_path);
    return Status();
}

Status OutputFile::DiskIdentity(uint32_t& volumeSerial, uint64_t& fileIndex)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_handle, &info)) return DiskError("書庫の情報を読めません", Shown());
    volumeSerial = info.dwVolumeSerialNumber;
    fileIndex = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return Status();
}

Status OutputFile::WriteRaw(const void* data, size_t size)
{
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a DWORD count, so each call writes at most 1 GiB; a short write counts
        // as a failure.
        const DWORD n = DWORD(std::min<size_t>(size, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(m_handle, p, n, &done, nullptr) || done != n) return DiskError("書庫に書き込めません", Shown());
        p += n;
        size -= n;
        m_position += n;
    }
    return Status();
}

Status OutputFile::Write(const void* data, size_t size)
{
    // The injected full disk fails before anything is buffered, so Position does not move.
    if (fault::WriteHit(size)) {
        SetLastError(ERROR_DISK_FULL);
        return DiskError("書庫に書き込めません", Shown());
    }
    // With 900 KiB buffered, a 200 KiB write would pass 1 MiB, so the buffer goes out first.
    if (m_buffer.size() + size > kOutputBuffer) ZIP_TRY(Flush());
    // Blocks of 256 KiB or more skip the buffer, written after what was already buffered so their
    // order holds.
    if (size >= kOutputBuffer / 4) {
        ZIP_TRY(Flush());
        return WriteRaw(data, size);
    }
    m_buffer.append(static_cast<const char*>(data), size);
    return Status();
}

Status OutputFile::Flush()
{
    if (m_buffer.empty()) return Status();
    std::string pending;
    // Swapped out and back, the buffer returns empty with its capacity kept, whether or not the
    // write succeeded.
    pending.swap(m_buffer);
    const Status s = WriteRaw(pending.data(), pending.size());
    pending.clear();
    m_buffer.swap(pending);
    return s;
}

Status OutputFile::Seek(uint64_t position)
{
    ZIP_TRY(Flush());
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(position);
    if (!SetFilePointerEx(m_handle, to, nullptr, FILE_BEGIN)) return DiskError("書庫の読み書きの位置を移せません", Shown());
    m_position = position;
    return Status();
}

Status OutputFile::ReadAt(uint64_t position, void* data, size_t size)
{
    ZIP_TRY(Seek(position));
    auto p = static_cast<char*>(data);
    while (size > 0) {
        const DWORD n = DWORD(std::min<size_t>(size, 1u << 30));
        DWORD done = 0;
        if (!ReadFile(m_handle, p, n, &done, nullptr)) return DiskError("書庫を読み込めません", Shown());
        // Zero bytes with no error means the end of the file came before size bytes were read.
        if (done == 0) return reason::Fail("書庫が途中で切れています", Shown());
        p += done;
        size -= done;
        m_position += done;
    }
    return Status();
}

uint64_t OutputFile::Size()
{
    LARGE_INTEGER size{};
    GetFileSizeEx(m_handle, &size);
    // Bytes still buffered are not yet in the system's size; if the query fails, size stays 0 and
    // Position is returned.
    return std::max<uint64_t>(uint64_t(size.QuadPart), Position());
}

Status OutputFile::TruncateHere()
{
    ZIP_TRY(Flush());
    // The flush leaves the file pointer at Position, so the file ends there.
    if (!SetEndOfFile(m_handle)) return DiskError("書庫の長さを設定できません", Shown());
    return Status();
}

Status OutputFile::Sync()
{
    ZIP_TRY(Flush());
    if (fault::Hit("flush") || !FlushFileBuffers(m_handle)) return DiskError("書庫をディスクに書き出せません", Shown());
    return Status();
}

void OutputFile::Close()
{
    // The buffer is dropped, not flushed: callers must Flush or Sync before closing to keep
    // buffered bytes.
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_buffer.clear();
}
