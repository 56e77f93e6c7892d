#pragma once
// The keys of section "Main" of the program's INI file (the ten it has always
// had and six of our own), read and written without a window. The main
// window saves them all when it closes; the command-line dialog saves only
// its own (SaveCommandKeys).
//
// The file stays code page 932 text. An output folder that code page cannot
// hold is kept under a key of our own, "OutDirUnicode", with each character
// the code page lacks (and '%') written as the %XX bytes of its UTF-8;
// "OutDir" is then left empty, so an older reader never meets a look-alike
// of the folder. OutDirUnicode counts only while OutDir is empty: a folder
// put into OutDir by hand or by an older version wins.

#include "framework/CString.h"
#include "pack/OutputMode.h"
#include "pack/Refusal.h"
#include "pack/ZipOptions.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// What the options window holds (keys of our own, which an older version
// ignores): Check (1 unless 0: the archiver checks what it wrote),
// LeaveOutLeftovers and OpenFolder (0 or 1). Both dialogs pack with them.
struct MoreOptions {
    bool check = true;
    bool leaveOutLeftovers = false;
    bool openFolder = false;  // the output folder is opened when a batch has packed everything
};

struct MainSettings {
    int outputMode = kDefaultOutputMode;  // as stored: callers decide what an odd value means
    bool singles = false;
    std::wstring outDir;
    bool tray = false;
    bool msg = false;
    bool autoFinish = false;
    RECT rect{};  // where the main window was last dragged; all 0 when never
    // Two keys of our own after the ten: Encryption (0 traditional, 1 AES-256)
    // and Utf8Names (0 or 1). Both dialogs read and save them.
    ZipOptions zip;
    MoreOptions more;

    // Missing keys give the defaults above; a hand-edited flag reads as set
    // when it is anything but 0.
    static MainSettings Load(const char* iniFile);
    // All ten keys, in the order the file has always had them, then
    // Encryption and Utf8Names, in one replacement of the file. Refused when
    // they could not be written (the file then keeps its last good text).
    // The options window's keys are written only by SaveMoreOptions, so a
    // file that never had them keeps its text.
    Refusal Save(const char* iniFile) const;
    // Singles, Tray and Msg, and OutDir before them only in the "出力先を指定"
    // mode; then Encryption and Utf8Names. Refused on failure, as Save.
    Refusal SaveCommandKeys(const char* iniFile) const;
    // Only the options window's keys (when it is confirmed). Refused on
    // failure, as Save.
    static Refusal SaveMoreOptions(const char* iniFile, const MoreOptions& more);

private:
    using Keys = std::vector<std::pair<const char*, CString>>;
    void AddOutDir(Keys& keys, std::vector<const char*>& removed) const;
    void AddZipOptions(Keys& keys) const;
    static void AddMoreOptions(Keys& keys, const MoreOptions& more);
};

// The OutDirUnicode form of a folder and back.
std::string EscapeFolder(const std::wstring& folder);
std::wstring UnescapeFolder(const std::string& text);
