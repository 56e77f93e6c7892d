#pragma once
// The call into the archiver library zip32j.dll, loaded by name for each
// call and unloaded again (unless a CArchiverLoaded holds it). Both return
// true on failure and show nothing.

#include "framework/CString.h"
#include "framework/Handles.h"
#include "pack/ZipOptions.h"

// Packs source (a file or folder) into archive (".zip" appended unless the
// text holds it anywhere), encrypted when password is not empty.
bool ZipItem(const char* source, const char* archive, const char* password);

// What one archiver call reports while it packs, on the thread that called.
class ZipItemProgress {
public:
    virtual ~ZipItemProgress() = default;
    // done and total bytes of file data of this call; entry is the name
    // being read ("" once everything is read). false asks the archiver to stop.
    virtual bool OnZipProgress(unsigned long long done, unsigned long long total, const char* entry) = 0;
};

// ZipItem with progress and a way to stop through ZipWithProgress when the
// library has it (progress may be null; without the export nothing is
// reported and the call cannot be stopped). On failure reason holds the
// archiver's text (empty when it gave none) and stopped tells whether the
// call ended at progress's word. true on failure.
bool ZipItem(const char* source, const char* archive, const char* password, ZipItemProgress* progress,
             CString& reason, bool& stopped, const ZipOptions& options = ZipOptions());

// true when zip32j.dll is missing, lacks ZipGetVersion or is older than 25.
bool CheckArchiver();

// Keeps zip32j.dll loaded while it lives, so that the ZipItem calls of a
// batch find it loaded rather than each loading it anew.
class CArchiverLoaded {
public:
    CArchiverLoaded();
    // It has ZipWithProgress (with Zip): each call with progress reports its
    // own total.
    bool ReportsProgress() const;

private:
    CModule m_dll;
};

// The archiver command line for ZipItem:
//   -qrS "archive" "base\" "item"            without a password
//   -qrSP password "archive" "base\" "item"  with one
// A password holding a blank, a tab or a double quote goes in double quotes
// with each inner double quote doubled ("pa ss" -> "pa ss", a"b -> "a""b"),
// so the archiver gets back exactly what was typed. Options add letters of
// our archiver before P: A (AES-256, only with a password), U (UTF-8 names):
//   -qrSAUP password "archive" "base\" "item"
// Without them the line is exactly as above. false when the line would not
// fit the archiver's 1023 bytes: a cut line must never run.
bool BuildZipCommand(const char* source, const char* archive, const char* password, CString& command,
                     const ZipOptions& options = ZipOptions());

// Longest command line the archiver is handed.
constexpr int kMaxZipCommand = 1023;
