#pragma once
// The archiver command line: options, then the archive, the base folder and
// the items, e.g.  -qrSP "pa ss" "D:\out\a.zip" "E:\data\" "photos"
//
// Words are split at blanks and tabs outside double quotes; inside quotes a
// doubled quote stands for one. A quoted word is never an option. Backslashes
// are plain characters everywhere. Options: -q quiet, -r recurse into
// folders, -S hidden and system files too, -P password (the next word, or the
// rest of the same word), -A AES-256 instead of the traditional encryption
// (only with -P; alone it changes nothing), -U names in UTF-8 only, -N no
// check of what was written, -L system leftovers inside folders left out;
// letters may be grouped (-qrS, -qrSAUNLP pw) or separate.
//
// The same rules read ANSI text (Zip, ZipWithProgress) and UTF-16 (ZipW,
// ZipWithProgressW).

#include "archiver/Status.h"

#include <string>
#include <vector>

template <class String>
struct BasicZipCommand {
    bool quiet = false;
    bool recurse = false;
    bool includeHidden = false;
    bool encrypt = false;
    bool aes = false;
    bool utf8Names = false;
    bool check = true;          // what was written is checked before it counts
    bool skipLeftovers = false; // Thumbs.db, desktop.ini, .DS_Store, __MACOSX, ~$* inside folders
    String password;            // as typed
    String archive;             // path
    String base;                // folder, "" or ending in a backslash
    std::vector<String> items;  // relative to base
};

using ZipCommand = BasicZipCommand<std::string>;    // ANSI text
using ZipCommandW = BasicZipCommand<std::wstring>;  // UTF-16

Status ParseCommand(const char* line, ZipCommand& command);
Status ParseCommand(const wchar_t* line, ZipCommandW& command);
