#pragma once
// The call into the archiver library zip32j.dll, loaded by name (for each
// call, unless a CArchiver holds it). Names, paths and the password are
// UTF-16: an archiver with the wide entry points (ZipW, ZipWithProgressW)
// gets them exactly; an older one gets the code page 932 form, and whatever
// that form cannot hold is refused before it is called.

#include "framework/Handles.h"
#include "pack/Refusal.h"
#include "pack/ZipOptions.h"

#include <string>

// What one archiver call reports while it packs, on the thread that called.
class ZipItemProgress {
public:
    virtual ~ZipItemProgress() = default;
    // done and total bytes of file data of this call; entry is the name
    // being read ("" once everything is read). false asks the archiver to stop.
    virtual bool OnZipProgress(unsigned long long done, unsigned long long total, const wchar_t* entry) = 0;
};

// zip32j.dll kept loaded while this lives, so that the calls of a batch find
// it loaded rather than each loading it anew.
class CArchiver {
public:
    CArchiver();
    CArchiver(const CArchiver&) = delete;
    CArchiver& operator=(const CArchiver&) = delete;

    // It has Zip (without it nothing can be packed).
    bool Usable() const;
    // It takes UTF-16 (ZipW): any name can be packed. Else only names that
    // code page 932 holds exactly.
    bool Wide() const;
    // It has a progress entry point: each call with progress reports its own
    // total and can be stopped.
    bool ReportsProgress() const;
    // What ZipGetVersion gives (120 for 1.20); 0 without it.
    unsigned Version() const;

    // Packs source (a file or folder) into archive (".zip" appended unless
    // the text holds it anywhere), encrypted when password is not empty;
    // progress may be null. Refused with "圧縮エラーが発生しました" and the
    // archiver's reason (error icon) when the call fails or is stopped. A
    // library older than the check (1.11) never checks, so it is not handed
    // -N, which it would refuse; -L goes to every library, and one older
    // than 1.12 refuses it with its own reason.
    Refusal Pack(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                 const ZipOptions& options = ZipOptions(), ZipItemProgress* progress = nullptr) const;

private:
    CModule m_dll;
};

// One call with the library loaded for it alone.
Refusal ZipItem(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                const ZipOptions& options = ZipOptions(), ZipItemProgress* progress = nullptr);

// Refused ("Zip32J.DLLロードエラー", error icon) when zip32j.dll is missing,
// lacks ZipGetVersion or is older than 25.
Refusal CheckArchiver();

// The archiver command line for a call:
//   -qrS "archive" "base\" "item"            without a password
//   -qrSP password "archive" "base\" "item"  with one
// A password holding a blank, a tab or a double quote goes in double quotes
// with each inner double quote doubled ("pa ss" -> "pa ss", a"b -> "a""b"),
// so the archiver gets back exactly what was typed. Options add letters of
// our archiver before P: A (AES-256, only with a password), U (UTF-8 names),
// N (no check of what was written), L (system leftovers left out):
//   -qrSAUNLP password "archive" "base\" "item"
// Without them the line is exactly as above.
std::wstring BuildZipCommand(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                             const ZipOptions& options = ZipOptions());

// Longest command line an archiver without the wide entry points is handed,
// in bytes of the code page: a cut line must never run.
constexpr int kMaxZipCommand = 1023;
