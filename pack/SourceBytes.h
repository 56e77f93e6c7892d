#pragma once
// How many bytes of file data an item holds, to size a batch while it runs.

#include <atomic>
#include <string>

// Sizes of the file, or of every file under the folder; what cannot be
// listed counts 0 (the archiver then says why it cannot read it). Once stop
// is set the walk ends at once with what it has.
unsigned long long SourceBytes(const std::wstring& path, const std::atomic<bool>& stop);
