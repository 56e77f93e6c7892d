#pragma once
// One call's work, whichever entry point it came through: paths in UTF-16,
// and the password as the bytes its encryption keys with.

#include "archiver/CommandLine.h"
#include "archiver/EntryCipher.h"
#include "archiver/Status.h"

#include <string>
#include <vector>

struct ZipJob {
    bool recurse = false;
    bool includeHidden = false;
    bool utf8Names = false;
    bool check = true;
    bool skipLeftovers = false;
    Encryption encryption = Encryption::None;
    std::string key;  // traditional: ANSI code page bytes; AES-256: UTF-8
    std::wstring archive;
    std::wstring base;  // "" or ending in a backslash
    std::vector<std::wstring> items;
};

// From an ANSI command: its text read in the ANSI code page; the password's
// bytes as typed for the traditional form, their UTF-8 for AES-256.
Status MakeJob(const ZipCommand& command, ZipJob& job);
// From a UTF-16 command: the password's UTF-8 for AES-256, its ANSI bytes
// for the traditional form, which refuses a password the code page cannot
// hold exactly, naming AES-256 as the way. Nothing is touched before.
Status MakeJob(const ZipCommandW& command, ZipJob& job);
