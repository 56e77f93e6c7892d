/*
 * Copies the chosen fakezip build into a temporary folder as zip32j.dll, makes that folder the DLL
 * search directory and hands the DLL its log paths, result and version through environment
 * variables; the destructor resets the search directory and clears the variables it names.
 */
#include "tests/support/FakeArchiver.h"

namespace test {

namespace {
CString FakeFolder()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString path(exe);
    path = path.Left(path.ReverseFind('\\'));  // tests\bin\isolated
    // tests\bin\isolated becomes tests\bin, so the builds are read from tests\bin\fakezip\.
    return path.Left(path.ReverseFind('\\')) + "\\fakezip\\";
}
} // namespace

FakeArchiver::FakeArchiver(Variant variant, int result, int version) : m_log(m_dir / "command.txt"), m_calls(m_dir / "calls.txt")
{
    // Indexed by Variant from Complete to Wide; Missing has no entry and copies nothing.
    static const char* const kFiles[] = {"fakezip.dll", "fakezip_nozip.dll", "fakezip_noversion.dll",
                                         "fakezip_progress.dll", "fakezip_wide.dll"};
    if (variant != Missing) CopyFileA(FakeFolder() + kFiles[variant], m_dir / "zip32j.dll", FALSE);
    SetDllDirectoryA(m_dir.Path());
    SetEnvironmentVariableA("FAKEZIP_LOG", m_log);
    SetEnvironmentVariableA("FAKEZIP_CALLS", m_calls);
    CString n;
    n.Format("%d", result);
    SetEnvironmentVariableA("FAKEZIP_RESULT", n);
    n.Format("%d", version);
    SetEnvironmentVariableA("FAKEZIP_VERSION", n);
}

FakeArchiver::~FakeArchiver()
{
    SetDllDirectoryA(nullptr);
    for (const char* name : {"FAKEZIP_LOG", "FAKEZIP_CALLS", "FAKEZIP_REASON", "FAKEZIP_STEPS", "FAKEZIP_TOTAL", "FAKEZIP_HOLD"})
        SetEnvironmentVariableA(name, nullptr);
}

} // namespace test
