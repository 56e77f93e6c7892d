// The least a packer can do with a tree under Wine: list it, then open, read
// whole and close every file once, on two threads taking files in turn.
// Prints the milliseconds that took, for the benchmark to set beside ours.
//
//   read_floor.exe FOLDER

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

void List(const std::wstring& folder, std::vector<std::wstring>& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) List(folder + L"\\" + name, files);
        else files.push_back(folder + L"\\" + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<std::wstring> files;
    List(argv[1], files);
    std::atomic<size_t> next{0};
    std::atomic<unsigned long long> bytes{0};
    auto reader = [&] {
        std::vector<char> buffer(1 << 20);
        for (size_t i; (i = next++) < files.size();) {
            HANDLE h = CreateFileW(files[i].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            if (h == INVALID_HANDLE_VALUE) continue;
            // A short read is the end: a small file takes one call.
            DWORD done = 0;
            while (ReadFile(h, buffer.data(), DWORD(buffer.size()), &done, nullptr) && done != 0) {
                bytes += done;
                if (done < buffer.size()) break;
            }
            CloseHandle(h);
        }
    };
    std::thread other(reader);
    reader();
    other.join();
    QueryPerformanceCounter(&end);
    std::printf("files=%zu bytes=%llu ms=%.1f\n", files.size(), bytes.load(),
                1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    return 0;
}
