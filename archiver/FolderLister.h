#pragma once
// Lists the folders of a tree before the walk takes them in order, on a few
// threads: under Wine a listing asks the system about every name it holds,
// and on a tree of many folders that was a tenth of the whole packing while
// every other thread waited. The walk takes the listings in its own order,
// so entries and the first failure are the same however the threads ran.

#include "archiver/Status.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a listing keeps of each name (the find data itself is large).
struct Listed {
    std::wstring name;
    DWORD attributes;
    FILETIME modified;
    uint64_t size;
};

struct FolderListing {
    std::wstring path;
    std::vector<Listed> listed;  // sorted by name, "." and ".." left out
    // One for each listed name the walk goes into, in the listed order.
    std::vector<std::unique_ptr<FolderListing>> folders;
    Status status;      // the folder could not be listed
    bool done = false;  // listed, or its failure noted; false when listing stopped short
};

// Which listed names are folders to go into.
using GoInto = std::function<bool(const Listed&)>;

// Lists path and every folder below it that goInto picks, on up to threads
// threads (the calling one among them).
std::unique_ptr<FolderListing> ListTree(const std::wstring& path, const GoInto& goInto, unsigned threads);

// One folder's names, sorted.
Status ListFolder(const std::wstring& folder, std::vector<Listed>& listed);
