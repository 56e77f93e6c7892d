#pragma once
// Puts a stand-in zip32j.dll where the library search finds it (the DLL
// directory of this process) and reads what it was handed.

#include "tests/support/TestSupport.h"

#include <string>

namespace test {

class FakeArchiver {
public:
    // Wide: ZipW and ZipWithProgressW too (the command is recorded in UTF-8).
    enum Variant { Complete, WithoutZip, WithoutVersion, WithProgress, Wide, Missing };

    explicit FakeArchiver(Variant variant = Complete, int result = 0, int version = 100);
    ~FakeArchiver();

    std::string LastCommand() const { return ReadBytes(m_log); }
    // Every command line since the start, one a line.
    std::string Calls() const { return ReadBytes(m_calls); }
    bool Called() const { return Exists(m_log); }
    bool Loaded() const { return GetModuleHandleA("zip32j.dll") != nullptr; }

private:
    TempDir m_dir;
    CString m_log;
    CString m_calls;
};

} // namespace test
