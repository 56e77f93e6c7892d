#pragma once
// The check of what was written, before it replaces anything: each piece
// deflated is inflated back on its thread (ChunkCompressor), and what this
// file holds compares the archive as read back with what was meant. Every
// mismatch fails the call with the same opening words, naming the entry.

#include "archiver/Status.h"

#include <string>

// "書庫の検査で誤りが見つかりました: entry（detail）"
Status CheckFailed(const std::wstring& entry, const char* detail);
