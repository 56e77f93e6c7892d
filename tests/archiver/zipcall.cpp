// Test and benchmark driver for zip32j.dll: loads the library the way the
// program does (once per call) and calls Zip with raw code page 932 command
// lines, so that names like 表 and ソ reach it byte for byte.
//
//   zipcall [--dll PATH] [--wide] [--outsize N] [--stats] [--progress
//           [--stop-bytes N] [--stop-directory] [--die-bytes N]
//           [--readonly-bytes N PATH]] (--file LINES | --version | COMMAND...)
//
// --file runs each line of the file (raw bytes) as one call. Prints, per call,
// "rc=<result> ms=<time> load_ms=<library load and unload> cpu_ms=<processor
// time of the whole process during the call>" and "out=<output text>"; --stats
// adds the peak working set. --wide reads the lines as UTF-8 and calls ZipW
// (with --progress ZipWithProgressW) with them in UTF-16, --outsize then
// counting wchar_t, and prints output and entries in UTF-8. --progress calls ZipWithProgress instead of Zip and prints
// "progress=<done>/<total> <entry>" per report; it asks to stop once done
// reaches --stop-bytes, or at the report before the directory with
// --stop-directory, and then prints "stop_ms=<time from the stop to the end>".
// --die-bytes ends the process on the spot (exit code 9, nothing cleaned up,
// as when it is killed) once done reaches N; --readonly-bytes marks PATH
// read-only then, as a user might while the call runs. Exit code: 0 when every call returned 0, 1 when one failed,
// 2 when the library or an entry point is missing, 3 when the library wrote
// past the output size it was given.

#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "archiver/ZipWithProgress.h"

namespace {

using ZipFn = int(WINAPI*)(HWND, const char*, char*, DWORD);
using VersionFn = int(WINAPI*)();

struct StopRule {
    long long bytes = -1;  // stop once done reaches it; -1 never
    bool directory = false;
    long long dieBytes = -1;
    long long readOnlyBytes = -1;
    std::string readOnlyPath;
    LARGE_INTEGER stoppedAt{};
};

std::string Utf8(const wchar_t* text, size_t length)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, int(length), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n);
    return out;
}

BOOL OnProgressAt(StopRule* rule, ULONGLONG done, ULONGLONG total, const std::string& entry, bool directory);

BOOL WINAPI OnProgress(void* user, ULONGLONG done, ULONGLONG total, const char* entry)
{
    return OnProgressAt(static_cast<StopRule*>(user), done, total, entry, !*entry);
}

BOOL WINAPI OnProgressW(void* user, ULONGLONG done, ULONGLONG total, const wchar_t* entry)
{
    return OnProgressAt(static_cast<StopRule*>(user), done, total, Utf8(entry, wcslen(entry)), !*entry);
}

BOOL OnProgressAt(StopRule* rule, ULONGLONG done, ULONGLONG total, const std::string& entry, bool directory)
{
    std::printf("progress=%llu/%llu %s\n", done, total, entry.c_str());
    if (rule->readOnlyBytes >= 0 && done >= ULONGLONG(rule->readOnlyBytes)) {
        rule->readOnlyBytes = -1;
        const DWORD attributes = GetFileAttributesA(rule->readOnlyPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            !SetFileAttributesA(rule->readOnlyPath.c_str(), attributes | FILE_ATTRIBUTE_READONLY))
            std::printf("cannot mark read-only: %s\n", rule->readOnlyPath.c_str());
    }
    if (rule->dieBytes >= 0 && done >= ULONGLONG(rule->dieBytes)) {
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 9);
    }
    const bool stop = (rule->bytes >= 0 && done >= ULONGLONG(rule->bytes)) || (rule->directory && directory);
    if (stop) QueryPerformanceCounter(&rule->stoppedAt);
    return stop ? FALSE : TRUE;
}

std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

bool ReadLines(const char* path, std::vector<std::string>& lines)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::string all;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    std::fclose(f);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return true;
}

// User and kernel time of the whole process so far, in milliseconds.
double ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto ms = [](FILETIME t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0; };
    return ms(kernel) + ms(user);
}

size_t PeakMemory()
{
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize;
}

} // namespace

int main(int argc, char** argv)
{
    // Like the program, this process has the window and shell libraries loaded.
    GetSystemMetrics(SM_CXSCREEN);
    SHGetFolderPathA(nullptr, 0, nullptr, 0, nullptr);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
    std::string dll = "zip32j.dll";
    DWORD outSize = 1024;
    bool stats = false, version = false, progress = false, wide = false;
    StopRule rule;
    std::vector<std::string> commands;
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dll" && i + 1 < argc) dll = argv[++i];
        else if (a == "--outsize" && i + 1 < argc) outSize = DWORD(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--stats") stats = true;
        else if (a == "--version") version = true;
        else if (a == "--progress") progress = true;
        else if (a == "--wide") wide = true;
        else if (a == "--stop-bytes" && i + 1 < argc) rule.bytes = std::strtoll(argv[++i], nullptr, 10);
        else if (a == "--stop-directory") rule.directory = true;
        else if (a == "--die-bytes" && i + 1 < argc) rule.dieBytes = std::strtoll(argv[++i], nullptr, 10);
        else if (a == "--readonly-bytes" && i + 2 < argc) {
            rule.readOnlyBytes = std::strtoll(argv[++i], nullptr, 10);
            rule.readOnlyPath = argv[++i];
        }
        else if (a == "--file" && i + 1 < argc) {
            if (!ReadLines(argv[++i], commands)) {
                std::printf("cannot read %s\n", argv[i]);
                return 2;
            }
        } else {
            joined += (joined.empty() ? "" : " ") + a;
        }
    }
    if (!joined.empty()) commands.push_back(joined);
    if (dll.find(':') == std::string::npos && dll[0] != '\\') dll = ExeFolder() + dll;

    if (version) {
        HMODULE h = LoadLibraryA(dll.c_str());
        auto fn = h ? reinterpret_cast<VersionFn>(reinterpret_cast<void*>(GetProcAddress(h, "ZipGetVersion"))) : nullptr;
        if (!fn) return 2;
        std::printf("version=%u\n", unsigned(fn()) & 0xFFFFu);
        FreeLibrary(h);
        return 0;
    }

    if (stats) std::printf("peak_before=%zu\n", PeakMemory());
    int exitCode = 0;
    LARGE_INTEGER f, t0, t1, l0, l1;
    QueryPerformanceFrequency(&f);
    for (const std::string& command : commands) {
        QueryPerformanceCounter(&l0);
        HMODULE h = LoadLibraryA(dll.c_str());
        auto entry = [h](const char* name) { return h ? reinterpret_cast<void*>(GetProcAddress(h, name)) : nullptr; };
        auto zip = reinterpret_cast<ZipFn>(entry("Zip"));
        auto withProgress = reinterpret_cast<ZipWithProgressFn>(entry(ZIP_WITH_PROGRESS_NAME));
        auto zipW = reinterpret_cast<ZipWFn>(entry(ZIP_W_NAME));
        auto withProgressW = reinterpret_cast<ZipWithProgressWFn>(entry(ZIP_WITH_PROGRESS_W_NAME));
        if (wide ? !zipW || (progress && !withProgressW) : !zip || (progress && !withProgress)) {
            std::printf("cannot load %s\n", dll.c_str());
            return 2;
        }
        // The output buffer in units of the call's characters, with a guard after it.
        const size_t unit = wide ? sizeof(wchar_t) : 1;
        const size_t guard = 64;
        std::vector<char> out((outSize + guard) * unit, '\xCC');
        std::memset(out.data(), 0, outSize * unit);
        const std::wstring commandW = wide ? FromUtf8(command) : std::wstring();
        auto* outW = reinterpret_cast<wchar_t*>(out.data());
        const double cpu0 = ProcessCpuMs();
        QueryPerformanceCounter(&t0);
        rule.stoppedAt.QuadPart = 0;
        int rc;
        if (wide)
            rc = progress ? withProgressW(nullptr, commandW.c_str(), outW, outSize, OnProgressW, &rule)
                          : zipW(nullptr, commandW.c_str(), outW, outSize);
        else
            rc = progress ? withProgress(nullptr, command.c_str(), out.data(), outSize, OnProgress, &rule)
                          : zip(nullptr, command.c_str(), out.data(), outSize);
        QueryPerformanceCounter(&t1);
        const double cpuMs = ProcessCpuMs() - cpu0;
        if (rule.stoppedAt.QuadPart)
            std::printf("stop_ms=%.1f\n", double(t1.QuadPart - rule.stoppedAt.QuadPart) * 1000.0 / double(f.QuadPart));
        FreeLibrary(h);
        QueryPerformanceCounter(&l1);
        for (size_t i = outSize * unit; i < out.size(); ++i)
            if (out[i] != '\xCC') {
                std::printf("output written past its size\n");
                return 3;
            }
        const double ms = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
        const double loadMs = double(l1.QuadPart - l0.QuadPart) * 1000.0 / double(f.QuadPart) - ms;
        std::printf("rc=%d ms=%.1f load_ms=%.1f cpu_ms=%.1f\n", rc, ms, loadMs, cpuMs);
        if (wide)
            std::printf("out=%s\n", Utf8(outW, wcsnlen(outW, outSize)).c_str());
        else
            std::printf("out=%.*s\n", int(strnlen(out.data(), outSize)), out.data());
        if (rc != 0) exitCode = 1;
    }
    if (stats) std::printf("peak_after=%zu\n", PeakMemory());
    std::fflush(stdout);
    return exitCode;
}
