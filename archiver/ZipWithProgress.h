#pragma once
// zip32j.dll's entry points beyond Zip and ZipGetVersion: ZipWithProgress
// (the same command line, output buffer and results, with progress and a
// way to stop) and the wide twins ZipW and ZipWithProgressW. Callers look
// each up by name; a library without them still packs through Zip.

#include <windows.h>

// Called on the thread that called ZipWithProgress, after each piece of a
// file is read (at most 256 KiB apart, so a stop inside a large file takes
// effect at once), once more with entry "" before the directory is written.
// done and total count bytes of file data; total is known once the sources
// have been listed. entry is the name being read, code page 932, '/'
// separated. Return FALSE to stop: the call then fails like any failure (a
// new archive leaves nothing behind, an archive added to stays as it was)
// and returns kZipStopped.
typedef BOOL(WINAPI* ZipProgressFn)(void* user, ULONGLONG done, ULONGLONG total, const char* entry);

// int ZipWithProgress(HWND owner, const char* command, char* output,
//                     DWORD outputSize, ZipProgressFn progress, void* user)
// progress may be null (then it is Zip).
typedef int(WINAPI* ZipWithProgressFn)(HWND owner, const char* command, char* output, DWORD outputSize,
                                       ZipProgressFn progress, void* user);

#define ZIP_WITH_PROGRESS_NAME "ZipWithProgress"

// The wide twins: the same command forms, switches and results in UTF-16,
// so any name the file system holds can be named; the reason comes back in
// UTF-16 too. outputSize counts wchar_t. The entry of the progress callback
// is the exact name, '/' separated.
typedef BOOL(WINAPI* ZipProgressFnW)(void* user, ULONGLONG done, ULONGLONG total, const wchar_t* entry);

// int ZipW(HWND owner, const wchar_t* command, wchar_t* output, DWORD outputSize)
typedef int(WINAPI* ZipWFn)(HWND owner, const wchar_t* command, wchar_t* output, DWORD outputSize);
// int ZipWithProgressW(HWND owner, const wchar_t* command, wchar_t* output,
//                      DWORD outputSize, ZipProgressFnW progress, void* user)
typedef int(WINAPI* ZipWithProgressWFn)(HWND owner, const wchar_t* command, wchar_t* output, DWORD outputSize,
                                        ZipProgressFnW progress, void* user);

#define ZIP_W_NAME "ZipW"
#define ZIP_WITH_PROGRESS_W_NAME "ZipWithProgressW"

// Result of a call ended by the progress callback.
enum { kZipStopped = 2 };
