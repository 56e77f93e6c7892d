// zip32j.dll: the archiver entry points.

#include "archiver/AnsiText.h"
#include "archiver/ArchiveUpdate.h"
#include "archiver/CommandLine.h"
#include "archiver/FaultPoints.h"
#include "archiver/Progress.h"
#include "archiver/Reason.h"
#include "archiver/WideText.h"
#include "archiver/ZipJob.h"
#include "archiver/ZipWithProgress.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

// The reason (or what was done) into the caller's buffer, never past its
// size (bytes) nor into half a character.
void Report(char* output, DWORD size, const Status& s, const std::string& summary)
{
    if (!output || size == 0) return;
    const std::string clipped = ansi::Clip(s ? summary : s.Message(), size - 1);
    std::memcpy(output, clipped.data(), clipped.size());
    output[clipped.size()] = '\0';
}

// The same in UTF-16: size counts wchar_t, and a surrogate pair stays whole.
void Report(wchar_t* output, DWORD size, const Status& s, const std::string& summary)
{
    if (!output || size == 0) return;
    const std::wstring clipped = wide::Clip(s ? reason::Widen(summary) : reason::WideText(s), size - 1);
    std::memcpy(output, clipped.data(), clipped.size() * sizeof(wchar_t));
    output[clipped.size()] = L'\0';
}

// 1.10: -A (AES-256) and -U (UTF-8 names); 1.11: -N (no check); 1.12: -L
// (leftovers); 1.20: ZipW and ZipWithProgressW, one name form per call.
constexpr int kVersion = 120;

// Every packing entry point: nothing thrown leaves the library, not even
// from writing the reason out.
template <class Char, class Command>
int Run(const Char* command, Char* output, DWORD outputSize, Progress* progress)
{
    try {
        Status s;
        std::string summary;
        try {
            fault::Reset();
            Command parsed;
            ZipJob job;
            s = ParseCommand(command, parsed);
            if (s) s = MakeJob(parsed, job);
            if (s) s = UpdateArchive(job, summary, progress);
        } catch (const std::bad_alloc&) {
            s = Status::Fail("メモリが足りません");
        } catch (...) {
            s = Status::Fail("予期しないエラーが発生しました");
        }
        Report(output, outputSize, s, summary);
        if (s) return 0;
        return progress && progress->Stopped() ? kZipStopped : 1;
    } catch (...) {
        if (output && outputSize > 0) output[0] = 0;
        return 1;
    }
}

} // namespace

extern "C" __declspec(dllexport) int WINAPI Zip(HWND, const char* command, char* output, DWORD outputSize)
{
    return Run<char, ZipCommand>(command, output, outputSize, nullptr);
}

extern "C" __declspec(dllexport) int WINAPI ZipWithProgress(HWND, const char* command, char* output, DWORD outputSize,
                                                            ZipProgressFn callback, void* user)
{
    Progress progress(callback, user);
    return Run<char, ZipCommand>(command, output, outputSize, &progress);
}

extern "C" __declspec(dllexport) int WINAPI ZipW(HWND, const wchar_t* command, wchar_t* output, DWORD outputSize)
{
    return Run<wchar_t, ZipCommandW>(command, output, outputSize, nullptr);
}

extern "C" __declspec(dllexport) int WINAPI ZipWithProgressW(HWND, const wchar_t* command, wchar_t* output,
                                                             DWORD outputSize, ZipProgressFnW callback, void* user)
{
    Progress progress(callback, user);
    return Run<wchar_t, ZipCommandW>(command, output, outputSize, &progress);
}

extern "C" __declspec(dllexport) int WINAPI ZipGetVersion()
{
    return kVersion;
}
