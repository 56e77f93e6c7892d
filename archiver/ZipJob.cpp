#include "archiver/ZipJob.h"

#include "archiver/AnsiText.h"
#include "archiver/WideText.h"

namespace {

template <class String>
void SetOptions(const BasicZipCommand<String>& command, ZipJob& job)
{
    job = ZipJob();
    job.recurse = command.recurse;
    job.includeHidden = command.includeHidden;
    job.utf8Names = command.utf8Names;
    job.check = command.check;
    job.skipLeftovers = command.skipLeftovers;
    if (command.encrypt) job.encryption = command.aes ? Encryption::Aes256 : Encryption::Traditional;
}

Status BadPath() { return Status::Fail("パスに使えない文字があります"); }
Status BadPassword() { return Status::Fail("パスワードに使えない文字があります"); }

} // namespace

Status MakeJob(const ZipCommand& command, ZipJob& job)
{
    SetOptions(command, job);
    if (!ansi::ToWide(command.archive, job.archive) || !ansi::ToWide(command.base, job.base)) return BadPath();
    job.items.resize(command.items.size());
    for (size_t i = 0; i < command.items.size(); ++i)
        if (!ansi::ToWide(command.items[i], job.items[i])) return BadPath();
    if (job.encryption == Encryption::Traditional) {
        job.key = command.password;
    } else if (job.encryption == Encryption::Aes256) {
        // AES readers take a typed password as UTF-8 (UTF-8 terminals give
        // those bytes, and archivers that use AES convert to them), while
        // the traditional form keeps the ANSI bytes that Explorer uses.
        std::wstring password;
        if (!ansi::ToWide(command.password, password)) return BadPassword();
        job.key = ansi::ToUtf8(password);
    }
    return Status();
}

Status MakeJob(const ZipCommandW& command, ZipJob& job)
{
    SetOptions(command, job);
    job.archive = command.archive;
    job.base = command.base;
    job.items = command.items;
    // Half a surrogate pair has no UTF-8 form and no ANSI one.
    if (!wide::IsWhole(command.password)) return BadPassword();
    if (job.encryption == Encryption::Traditional) {
        // The same key as the ANSI export gives for the same text; no look-alike.
        if (!ansi::FromWide(command.password, job.key))
            return Status::Fail("パスワードに「ZIP標準（互換性重視）」の暗号化では使えない文字があります。"
                                "このパスワードを使うには「AES-256（安全）」を選んでください");
    } else if (job.encryption == Encryption::Aes256) {
        job.key = ansi::ToUtf8(command.password);
    }
    return Status();
}
