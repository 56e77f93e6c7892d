#pragma once
// Before anything is added to an archive, every old entry must be where its
// central record says: a local header with its signature, the same name and
// sizes, its data inside the entries' part of the file, and no two entries
// sharing bytes. Appending to an archive that fails this would only bury
// the damage under new entries. Plain code over any ArchiveSource.

#include "archiver/ArchiveSource.h"
#include "archiver/DirectoryReader.h"
#include "archiver/Status.h"

#include <cstddef>

// On failure the reason says what is wrong (without the entry's name, which
// needs the system to be shown) and badEntry is the index of the entry.
Status CheckLocalHeaders(ArchiveSource& file, const CentralDirectory& directory, size_t& badEntry);
