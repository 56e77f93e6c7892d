#pragma once
// The keys of section "Main" of the program's INI file (the ten it has always
// had and two of our own), read and written without a window. The main window saves them all when it closes; the
// command-line dialog saves only its own (SaveCommandKeys).

#include "framework/CString.h"
#include "pack/OutputMode.h"
#include "pack/ZipOptions.h"

#include <windows.h>

#include <utility>
#include <vector>

struct MainSettings {
    int outputMode = kDefaultOutputMode;  // as stored: callers decide what an odd value means
    bool singles = false;
    CString outDir;
    bool tray = false;
    bool msg = false;
    bool autoFinish = false;
    RECT rect{};  // where the main window was last dragged; all 0 when never
    // Two keys of our own after the ten: Encryption (0 traditional, 1 AES-256)
    // and Utf8Names (0 or 1). Both dialogs read and save them.
    ZipOptions zip;

    // Missing keys give the defaults above; a hand-edited flag reads as set
    // when it is anything but 0.
    static MainSettings Load(const char* iniFile);
    // All ten keys, in the order the file has always had them, then our two,
    // in one replacement of the file. true when they could not be written
    // (the file then keeps its last good text).
    bool Save(const char* iniFile) const;
    // Singles, Tray and Msg, and OutDir before them only in the "出力先を指定"
    // mode; then our two. true on failure, as Save.
    bool SaveCommandKeys(const char* iniFile) const;

private:
    void AddZipOptions(std::vector<std::pair<const char*, CString>>& keys) const;
};
