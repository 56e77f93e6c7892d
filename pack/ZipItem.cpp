#include "pack/ZipItem.h"

#include "framework/Handles.h"
#include "archiver/ZipWithProgress.h"
#include "lib/PathFunc.h"

#include <cstring>

namespace {

using ZipFn = int(WINAPI*)(HWND owner, const char* command, char* output, DWORD size);
using ZipGetVersionFn = int(WINAPI*)();

const char kArchiverDll[] = "zip32j.dll";

BOOL WINAPI ForwardProgress(void* user, ULONGLONG done, ULONGLONG total, const char* entry)
{
    return static_cast<ZipItemProgress*>(user)->OnZipProgress(done, total, entry ? entry : "") ? TRUE : FALSE;
}

bool NeedsQuotes(const char* s) { return std::strpbrk(s, " \t\"") != nullptr; }

CString QuotePassword(const char* password)
{
    CString q('"');
    for (const char* p = password; *p; ++p) {
        q += *p;
        if (*p == '"') q += '"';
    }
    q += '"';
    return q;
}

} // namespace

bool BuildZipCommand(const char* source, const char* archive, const char* password, CString& command,
                     const ZipOptions& zipOptions)
{
    const CString base = PathToDirectoryPath(source);
    const CString item = PathToFileName(source);

    CString name(archive ? archive : "");
    if (!std::strstr(name, ".zip")) name += ".zip";

    const bool encrypt = password && *password;
    CString options("-qrS");
    // An empty password packs unencrypted, whatever form was chosen.
    if (encrypt && zipOptions.aes) options += 'A';
    if (zipOptions.utf8Names) options += 'U';
    if (encrypt) {
        const CString pass = NeedsQuotes(password) ? QuotePassword(password) : CString(password);
        const CString old = options;
        options.Format("%sP %s", old.c_str(), pass.c_str());
    }
    command.Format("%s \"%s\" \"%s\" \"%s\"", options.c_str(), name.c_str(), base.c_str(), item.c_str());
    return command.GetLength() <= kMaxZipCommand;
}

bool ZipItem(const char* source, const char* archive, const char* password)
{
    CString reason;
    bool stopped = false;
    return ZipItem(source, archive, password, nullptr, reason, stopped);
}

bool ZipItem(const char* source, const char* archive, const char* password, ZipItemProgress* progress,
             CString& reason, bool& stopped, const ZipOptions& options)
{
    reason.Empty();
    stopped = false;
    CString command;
    if (!BuildZipCommand(source, archive, password, command, options)) return true;

    CModule dll(kArchiverDll);
    if (!dll) return true;
    // Zip is looked up even when the progress entry exists: a library without
    // it is refused, as it always was.
    auto zip = dll.Proc<ZipFn>("Zip");
    if (!zip) return true;
    auto withProgress = progress ? dll.Proc<ZipWithProgressFn>(ZIP_WITH_PROGRESS_NAME) : nullptr;
    char output[1024] = {};
    const int result = withProgress ? withProgress(nullptr, command, output, sizeof output, ForwardProgress, progress)
                                    : zip(nullptr, command, output, sizeof output);
    if (result == 0) return false;
    output[sizeof output - 1] = '\0';
    reason = output;
    stopped = withProgress && result == kZipStopped;
    return true;
}

bool CheckArchiver()
{
    CModule dll(kArchiverDll);
    if (!dll) return true;
    auto version = dll.Proc<ZipGetVersionFn>("ZipGetVersion");
    if (!version) return true;
    return (static_cast<unsigned>(version()) & 0xFFFFu) < 25;
}

CArchiverLoaded::CArchiverLoaded() : m_dll(kArchiverDll) {}

bool CArchiverLoaded::ReportsProgress() const
{
    return m_dll.Proc<ZipFn>("Zip") && m_dll.Proc<ZipWithProgressFn>(ZIP_WITH_PROGRESS_NAME);
}
