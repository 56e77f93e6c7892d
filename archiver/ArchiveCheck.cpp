#include "archiver/ArchiveCheck.h"

#include "archiver/Reason.h"

Status CheckFailed(const std::wstring& entry, const char* detail)
{
    return Status::Fail(std::string("書庫の検査で誤りが見つかりました: ") + reason::Shown(entry) + "（" + detail + "）");
}
