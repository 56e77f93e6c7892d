#pragma once
// How many bytes of file data an item holds, to size a batch before it runs.

// Sizes of the file, or of every file under the folder; what cannot be
// listed counts 0 (the archiver then says why it cannot read it).
unsigned long long SourceBytes(const char* path);
