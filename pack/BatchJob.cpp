/*
 * Turns a dialog's request into a PackJob in one pass. First the password is checked against the
 * chosen encryption. Then the archiver is created to learn whether it takes UTF-16. After that,
 * the output folder and each item's archive path are worked out and checked in request order.
 * Items the code page cannot hold go to job.refused, and any other failure returns a refusal at
 * once.
 */
#include "pack/BatchJob.h"

#include "framework/AnsiText.h"
#include "lib/PathFuncW.h"
#include "pack/ArchiveName.h"
#include "pack/OutputMode.h"

namespace {

std::wstring Lines(const std::vector<std::wstring>& names)
{
    std::wstring text;
    // Each name goes on its own line after the message: {"a","b"} gives "\na\nb".
    for (const std::wstring& name : names) text += L"\n" + name;
    return text;
}

} // namespace

Refusal RefuseItems(const std::vector<std::wstring>& items)
{
    return Refuse(L"圧縮するファイルのパスに使用できない文字が含まれています" + Lines(items), MB_ICONERROR);
}

Refusal BuildPackJob(const BatchRequest& request, PackJob& job)
{
    job = PackJob();
    // A request with no items is not refused; it returns an empty job.
    if (request.items.empty()) return Refusal();
    // The traditional encryption takes the password's code page 932 bytes:
    // any other character would make a key no recipient can type.
    if (!request.password.empty() && !request.options.aes && !fw::FitsAnsi(request.password))
        return Refuse(L"このパスワードには「ZIP標準（互換性重視）」の暗号で使えない文字が含まれています。\n"
                      L"暗号を「AES-256（安全）」にしてください。",
                      MB_ICONERROR, Field::Password);

    job.archiver = std::make_shared<const CArchiver>();
    // Only an archiver that takes UTF-16 can be handed every name.
    const bool ansi = job.archiver->Usable() && !job.archiver->Wide();
    if (ansi && !fw::FitsAnsi(request.password))
        return Refuse(L"パスワードに使用できない文字が含まれています", MB_ICONERROR, Field::Password);

    const std::wstring folder =
        request.mode == OutputBesideSource ? PathToDirectoryDirW(request.items[0].c_str()) : request.folder;
    if (ansi && !fw::FitsAnsi(folder))
        return Refuse(L"出力先のパスに使用できない文字が含まれています\n" + folder, MB_ICONERROR, Field::OutputFolder);

    for (const std::wstring& item : request.items) {
        if (ansi && !fw::FitsAnsi(item)) {
            job.refused.push_back(item);
            continue;
        }
        std::wstring archive;
        if (Refusal r = ArchivePath(folder, BatchArchiveName(request.singles, item, request.fileName), archive, ansi)) return r;
        if (ansi && !fw::FitsAnsi(archive))
            return Refuse(L"出力ファイルのパスに使用できない文字が含まれています\n" + archive, MB_ICONERROR);
        job.items.push_back(item);
        job.archives.push_back(archive);
    }
    // This is reached only when every item was set aside, since an empty request returned earlier.
    if (job.items.empty()) return RefuseItems(job.refused);
    job.password = request.password;
    job.options = request.options;
    return Refusal();
}
