#include "archiver/SourceFile.h"

#include "archiver/FaultPoints.h"
#include "archiver/Reason.h"

#include <algorithm>

namespace {

// Size and time only: the cheapest questions to ask about an open file.
bool Stat(HANDLE h, uint64_t& size, FILETIME& modified)
{
    LARGE_INTEGER n;
    if (!GetFileSizeEx(h, &n) || !GetFileTime(h, nullptr, nullptr, &modified)) return false;
    size = uint64_t(n.QuadPart);
    return true;
}

} // namespace

Status SourceFile::Open(const std::wstring& path)
{
    ZIP_TRY(OpenHandle(path));
    if (!Stat(m_handle, m_size, m_modified)) return reason::Fail("ファイルを読み込めません", m_path, GetLastError());
    return Status();
}

Status SourceFile::OpenListed(const std::wstring& path, uint64_t size)
{
    ZIP_TRY(OpenHandle(path));
    m_size = size;
    return Status();
}

Status SourceFile::OpenHandle(const std::wstring& path)
{
    Close();
    m_path = path;
    m_read = 0;
    // Others may keep the file open, even for writing: changes are caught by the checks.
    m_handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return reason::Fail("ファイルを開けません", m_path, GetLastError());
    return Status();
}

Status SourceFile::Changed() const { return reason::Fail("読み込み中にファイルが変更されました", m_path); }

Status SourceFile::Read(void* data, size_t size)
{
    auto p = static_cast<char*>(data);
    while (size > 0) {
        const DWORD n = DWORD(std::min<size_t>(size, 1u << 30));
        DWORD done = 0;
        if (fault::Hit("read") || !ReadFile(m_handle, p, n, &done, nullptr))
            return reason::Fail("ファイルを読み込めません", m_path, GetLastError());
        if (fault::Hit("short")) done = 0;
        if (done == 0) return Changed();
        p += done;
        size -= done;
        m_read += done;
    }
    return Status();
}

Status SourceFile::Finish()
{
    char probe;
    DWORD done = 0;
    if (!ReadFile(m_handle, &probe, 1, &done, nullptr)) return reason::Fail("ファイルを読み込めません", m_path, GetLastError());
    uint64_t size;
    FILETIME modified;
    if (done != 0 || m_read != m_size || !Stat(m_handle, size, modified) || size != m_size ||
        CompareFileTime(&modified, &m_modified) != 0)
        return Changed();
    return Status();
}

Status SourceFile::ReadWhole(std::string& data)
{
    // One byte more than listed, so a file that grew is caught; a short read
    // that ends at the listed size is the end (no second call to be told so).
    data.resize(size_t(m_size) + 1);
    size_t got = 0;
    DWORD done = 0, n = 0;
    do {
        n = DWORD(std::min<size_t>(data.size() - got, 1u << 30));
        if (fault::Hit("read") || !ReadFile(m_handle, &data[got], n, &done, nullptr))
            return reason::Fail("ファイルを読み込めません", m_path, GetLastError());
        if (fault::Hit("short")) done = 0;
        got += done;
    } while (done != 0 && got < data.size() && !(done < n && got == m_size));
    m_read = got;
    if (got != m_size) return Changed();
    data.resize(got);
    return Status();
}

void SourceFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}
