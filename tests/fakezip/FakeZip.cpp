// Stand-in archiver for testing the archiver call: it records the command
// line bytes it is handed and answers with a chosen result and version.
//   FAKEZIP_LOG      file that receives the command line (replaced each call)
//   FAKEZIP_CALLS    file that every command line is added to, one a line
//   FAKEZIP_RESULT   value Zip returns (default 0)
//   FAKEZIP_REASON   file whose bytes go in the output buffer when the result
//                    is not 0 (a file: Wine's narrow environment cuts CP932 text)
//   FAKEZIP_VERSION  value ZipGetVersion returns (default 100)
// Built with FAKEZIP_WIDE it also has ZipW and ZipWithProgressW, which record
// the command line in UTF-8 (and read FAKEZIP_REASON as UTF-8).
// Built with FAKEZIP_PROGRESS it also has ZipWithProgress, which reports
//   FAKEZIP_STEPS    reports (default 4), entries "e1", "e2", ... over
//   FAKEZIP_TOTAL    bytes (default 4000), then one with entry "";
//   FAKEZIP_HOLD     while this file exists, the first report repeats every
//                    5 ms (a long item), until the caller stops.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {
int EnvInt(const char* name, int def)
{
    char buf[32];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return (n > 0 && n < sizeof buf) ? static_cast<int>(std::strtol(buf, nullptr, 0)) : def;
}

bool EnvText(const char* name, char* buf, DWORD size)
{
    const DWORD n = GetEnvironmentVariableA(name, buf, size);
    return n > 0 && n < size;
}

[[maybe_unused]] void Record(const char* command)
{
    char log[MAX_PATH];
    if (EnvText("FAKEZIP_LOG", log, sizeof log)) {
        HANDLE h = CreateFileA(log, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        WriteFile(h, command, static_cast<DWORD>(std::strlen(command)), &put, nullptr);
        CloseHandle(h);
    }
    if (EnvText("FAKEZIP_CALLS", log, sizeof log)) {
        HANDLE h = CreateFileA(log, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        WriteFile(h, command, static_cast<DWORD>(std::strlen(command)), &put, nullptr);
        WriteFile(h, "\n", 1, &put, nullptr);
        CloseHandle(h);
    }
}

[[maybe_unused]] int Answer(char* output, DWORD size)
{
    if (output && size) output[0] = '\0';
    const int result = EnvInt("FAKEZIP_RESULT", 0);
    char path[MAX_PATH];
    if (result != 0 && output && size && EnvText("FAKEZIP_REASON", path, sizeof path)) {
        HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        if (h != INVALID_HANDLE_VALUE) {
            ReadFile(h, output, size - 1, &got, nullptr);
            CloseHandle(h);
        }
        output[got] = '\0';
    }
    return result;
}
} // namespace

#ifndef FAKEZIP_NO_ZIP
extern "C" __declspec(dllexport) int WINAPI Zip(HWND, const char* command, char* output, DWORD size)
{
    Record(command);
    return Answer(output, size);
}
#endif

#ifdef FAKEZIP_PROGRESS
using ProgressFn = BOOL(WINAPI*)(void*, ULONGLONG, ULONGLONG, const char*);

extern "C" __declspec(dllexport) int WINAPI ZipWithProgress(HWND, const char* command, char* output, DWORD size,
                                                            ProgressFn progress, void* user)
{
    Record(command);
    if (output && size) output[0] = '\0';
    const int steps = EnvInt("FAKEZIP_STEPS", 4);
    const ULONGLONG total = static_cast<ULONGLONG>(EnvInt("FAKEZIP_TOTAL", 4000));
    char hold[MAX_PATH];
    const bool holding = EnvText("FAKEZIP_HOLD", hold, sizeof hold);
    for (int k = 1; k <= steps + 1 && progress; ++k) {
        char entry[16] = "";
        if (k <= steps) std::snprintf(entry, sizeof entry, "e%d", k);
        const ULONGLONG done = k <= steps ? total * k / steps : total;
        do {
            if (!progress(user, done, total, entry)) return 2;
            if (k == 1 && holding && GetFileAttributesA(hold) != INVALID_FILE_ATTRIBUTES) Sleep(5);
            else break;
        } while (true);
    }
    return Answer(output, size);
}
#endif

#ifdef FAKEZIP_WIDE
namespace {
std::string Utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, &out[0], n, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

int AnswerW(wchar_t* output, DWORD size)
{
    char reason[1024] = {};
    const int result = Answer(reason, sizeof reason);
    if (output && size) MultiByteToWideChar(CP_UTF8, 0, reason, -1, output, static_cast<int>(size));
    if (output && size) output[size - 1] = L'\0';
    return result;
}
} // namespace

using ProgressFnW = BOOL(WINAPI*)(void*, ULONGLONG, ULONGLONG, const wchar_t*);

extern "C" __declspec(dllexport) int WINAPI ZipW(HWND, const wchar_t* command, wchar_t* output, DWORD size)
{
    Record(Utf8(command).c_str());
    return AnswerW(output, size);
}

extern "C" __declspec(dllexport) int WINAPI ZipWithProgressW(HWND, const wchar_t* command, wchar_t* output, DWORD size,
                                                             ProgressFnW progress, void* user)
{
    Record(Utf8(command).c_str());
    if (output && size) output[0] = L'\0';
    const int steps = EnvInt("FAKEZIP_STEPS", 4);
    const ULONGLONG total = static_cast<ULONGLONG>(EnvInt("FAKEZIP_TOTAL", 4000));
    for (int k = 1; k <= steps + 1 && progress; ++k) {
        // Entries the code page cannot hold, as a wide archiver reports them.
        wchar_t entry[24] = L"";
        if (k <= steps) std::swprintf(entry, 24, L"\u00e9%d", k);
        if (!progress(user, k <= steps ? total * k / steps : total, total, entry)) return 2;
    }
    return AnswerW(output, size);
}
#endif

#ifndef FAKEZIP_NO_VERSION
extern "C" __declspec(dllexport) int WINAPI ZipGetVersion()
{
    return EnvInt("FAKEZIP_VERSION", 100);
}
#endif
