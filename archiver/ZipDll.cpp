// zip32j.dll: the archiver entry points.

#include "archiver/AnsiText.h"
#include "archiver/ArchiveUpdate.h"
#include "archiver/CommandLine.h"
#include "archiver/FaultPoints.h"
#include "archiver/Progress.h"
#include "archiver/ZipWithProgress.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

// The reason (or what was done) into the caller's buffer, never past its size.
void Report(char* output, DWORD size, const std::string& text)
{
    if (!output || size == 0) return;
    const std::string clipped = ansi::Clip(text, size - 1);
    std::memcpy(output, clipped.data(), clipped.size());
    output[clipped.size()] = '\0';
}

constexpr int kVersion = 112;  // 1.10: -A (AES-256) and -U (UTF-8 names); 1.11: -N (no check); 1.12: -L (leftovers)

// Both packing entry points: nothing thrown leaves the library, not even
// from writing the reason out.
int Run(const char* command, char* output, DWORD outputSize, Progress* progress)
{
    try {
        Status s;
        std::string summary;
        try {
            fault::Reset();
            ZipCommand parsed;
            s = ParseCommand(command, parsed);
            if (s) s = UpdateArchive(parsed, summary, progress);
        } catch (const std::bad_alloc&) {
            s = Status::Fail("メモリが足りません");
        } catch (...) {
            s = Status::Fail("予期しないエラーが発生しました");
        }
        Report(output, outputSize, s ? summary : s.Message());
        if (s) return 0;
        return progress && progress->Stopped() ? kZipStopped : 1;
    } catch (...) {
        if (output && outputSize > 0) output[0] = '\0';
        return 1;
    }
}

} // namespace

extern "C" __declspec(dllexport) int WINAPI Zip(HWND, const char* command, char* output, DWORD outputSize)
{
    return Run(command, output, outputSize, nullptr);
}

extern "C" __declspec(dllexport) int WINAPI ZipWithProgress(HWND, const char* command, char* output, DWORD outputSize,
                                                            ZipProgressFn callback, void* user)
{
    Progress progress(callback, user);
    return Run(command, output, outputSize, &progress);
}

extern "C" __declspec(dllexport) int WINAPI ZipGetVersion()
{
    return kVersion;
}
