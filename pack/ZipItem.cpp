/*
 * Builds the archiver's command line from a UTF-16 source, archive name, password and options, and
 * calls zip32j.dll through CArchiver, which holds the module and looks up each entry point by
 * name. Pack prefers the wide entry points and falls back to the ANSI Zip with a converted command
 * line. When a progress object is given and the library exports a progress entry point, the
 * ForwardProgress adapters pass each report to OnZipProgress and return its answer. A failing call
 * becomes a Refusal whose reason is the archiver's output.
 */
#include "pack/ZipItem.h"

#include "archiver/ZipWithProgress.h"
#include "framework/AnsiText.h"
#include "lib/PathFuncW.h"
#include "pack/ProgressText.h"

namespace {

using ZipFn = int(WINAPI*)(HWND owner, const char* command, char* output, DWORD size);
using ZipGetVersionFn = int(WINAPI*)();

const char kArchiverDll[] = "zip32j.dll";
constexpr DWORD kOutputSize = 1024;
// Libraries reporting a version below this get check forced on, so N never reaches their line.
constexpr unsigned kFirstWithCheck = 111;

BOOL WINAPI ForwardProgressW(void* user, ULONGLONG done, ULONGLONG total, const wchar_t* entry)
{
    // A null entry name reaches the callback as "".
    return static_cast<ZipItemProgress*>(user)->OnZipProgress(done, total, entry ? entry : L"") ? TRUE : FALSE;
}

BOOL WINAPI ForwardProgress(void* user, ULONGLONG done, ULONGLONG total, const char* entry)
{
    // The narrow entry name is widened first; the temporary lives until the callback returns.
    return static_cast<ZipItemProgress*>(user)->OnZipProgress(done, total, fw::Wide(entry).c_str()) ? TRUE : FALSE;
}

// A blank, a tab or a double quote makes the password need quoting.
bool NeedsQuotes(const std::wstring& s) { return s.find_first_of(L" \t\"") != std::wstring::npos; }

std::wstring QuotePassword(const std::wstring& password)
{
    std::wstring q(1, L'"');
    for (wchar_t c : password) {
        q += c;
        if (c == L'"') q += L'"';
    }
    q += L'"';
    return q;
}

Refusal Failed(const std::wstring& reason) { return Refuse(FailureText(reason), MB_ICONERROR); }

} // namespace

std::wstring BuildZipCommand(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                             const ZipOptions& zipOptions)
{
    std::wstring name = archive;
    if (name.find(L".zip") == std::wstring::npos) name += L".zip";

    const bool encrypt = !password.empty();
    std::wstring options = L"-qrS";
    // An empty password packs unencrypted, whatever form was chosen.
    if (encrypt && zipOptions.aes) options += L'A';
    if (zipOptions.utf8Names) options += L'U';
    if (!zipOptions.check) options += L'N';
    if (zipOptions.leaveOutLeftovers) options += L'L';
    // Example: password "pa ss" with aes and check set, no other options, gives -qrSAP "pa ss".
    if (encrypt) options += L"P " + (NeedsQuotes(password) ? QuotePassword(password) : password);
    return options + L" \"" + name + L"\" \"" + PathToDirectoryPathW(source.c_str()) + L"\" \"" +
           PathToFileNameW(source.c_str()) + L"\"";
}

CArchiver::CArchiver() : m_dll(kArchiverDll) {}

bool CArchiver::Usable() const { return m_dll.Proc<ZipFn>("Zip") != nullptr; }

bool CArchiver::Wide() const { return Usable() && m_dll.Proc<ZipWFn>(ZIP_W_NAME); }

bool CArchiver::ReportsProgress() const
{
    return Usable() && (Wide() ? m_dll.Proc<ZipWithProgressWFn>(ZIP_WITH_PROGRESS_W_NAME) != nullptr
                               : m_dll.Proc<ZipWithProgressFn>(ZIP_WITH_PROGRESS_NAME) != nullptr);
}

unsigned CArchiver::Version() const
{
    auto version = m_dll.Proc<ZipGetVersionFn>("ZipGetVersion");
    // Only the low 16 bits are taken as the version.
    return version ? static_cast<unsigned>(version()) & 0xFFFFu : 0;
}

Refusal CArchiver::Pack(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                        const ZipOptions& zipOptions, ZipItemProgress* progress) const
{
    // Zip is looked up even when another entry point is used: a library
    // without it is refused, as it always was.
    auto zip = m_dll.Proc<ZipFn>("Zip");
    if (!zip) return Failed(std::wstring());
    ZipOptions options = zipOptions;
    // Forcing check on keeps N off the line for libraries that would refuse it.
    if (Version() < kFirstWithCheck) options.check = true;
    const std::wstring command = BuildZipCommand(source, archive, password, options);

    if (auto zipW = m_dll.Proc<ZipWFn>(ZIP_W_NAME)) {
        // The progress entry is looked up only when a progress object was given; otherwise the
        // plain call is made.
        auto withProgress = progress ? m_dll.Proc<ZipWithProgressWFn>(ZIP_WITH_PROGRESS_W_NAME) : nullptr;
        wchar_t output[kOutputSize] = {};
        const int result = withProgress ? withProgress(nullptr, command.c_str(), output, kOutputSize, ForwardProgressW, progress)
                                        : zipW(nullptr, command.c_str(), output, kOutputSize);
        // The last character is forced to the terminator, so the text stays bounded even when the
        // archiver filled the whole buffer.
        output[kOutputSize - 1] = L'\0';
        return result == 0 ? Refusal() : Failed(output);
    }

    // An older library: the code page form, which must hold the line exactly.
    CString narrow;
    // Refused before the call when the code page cannot hold the line exactly or it exceeds
    // kMaxZipCommand bytes.
    if (!fw::ToAnsiExact(command.c_str(), narrow) || narrow.GetLength() > kMaxZipCommand) return Failed(std::wstring());
    auto withProgress = progress ? m_dll.Proc<ZipWithProgressFn>(ZIP_WITH_PROGRESS_NAME) : nullptr;
    char output[kOutputSize] = {};
    const int result = withProgress ? withProgress(nullptr, narrow, output, kOutputSize, ForwardProgress, progress)
                                    : zip(nullptr, narrow, output, kOutputSize);
    output[kOutputSize - 1] = '\0';
    return result == 0 ? Refusal() : Failed(fw::Wide(output));
}

Refusal ZipItem(const std::wstring& source, const std::wstring& archive, const std::wstring& password,
                const ZipOptions& options, ZipItemProgress* progress)
{
    const CArchiver archiver;
    return archiver.Pack(source, archive, password, options, progress);
}

Refusal CheckArchiver()
{
    CModule dll(kArchiverDll);
    auto version = dll.Proc<ZipGetVersionFn>("ZipGetVersion");
    // The low 16 bits are read as in Version(); a library below 25, or without ZipGetVersion, is
    // refused.
    if (version && (static_cast<unsigned>(version()) & 0xFFFFu) >= 25) return Refusal();
    return Refuse(L"Zip32J.DLLロードエラー", MB_ICONERROR);
}
