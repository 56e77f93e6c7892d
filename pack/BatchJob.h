#pragma once
// What a batch packs, made from what a dialog gathered: every archive path
// worked out before the first call, so that a path that cannot be used stops
// the batch before anything is written.

#include "pack/PackBatch.h"
#include "pack/Refusal.h"

#include <string>
#include <vector>

struct BatchRequest {
    std::vector<std::wstring> items;  // full paths, in order
    int mode = 0;                     // OutputMode
    std::wstring folder;              // the checked output folder; ignored for OutputBesideSource
    bool singles = false;
    std::wstring fileName;            // the archive name without singles
    std::wstring password;
    ZipOptions options;
};

// Builds job for request with the archiver there is. Refused, with nothing
// to pack:
// - a password the traditional encryption cannot use (a character outside
//   code page 932; AES-256 takes any);
// - an archive path that is too long;
// - with an archiver without the wide entry points, a password, output
//   folder or archive path that code page 932 cannot hold exactly, or items
//   none of which it can hold.
// With such an archiver the items it cannot hold are left out and listed in
// job.refused; the others are packed.
Refusal BuildPackJob(const BatchRequest& request, PackJob& job);

// The message that names items that cannot be packed (error icon).
Refusal RefuseItems(const std::vector<std::wstring>& items);
