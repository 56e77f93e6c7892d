#pragma once
// What each archive of a batch is called and where it goes. ZipItem adds the
// ".zip" ending afterwards.

#include "pack/Refusal.h"

#include <string>

// The archive name for one item when each item gets its own archive: a
// folder keeps its whole name (old.photos), a file loses its last extension
// (report.final.doc -> report.final). A name that would be left empty
// (".profile") is kept whole.
std::wstring ItemArchiveName(const std::wstring& item);

// The archive name of an item of a batch: its own name with singles, else
// the output file name typed for the whole batch.
std::wstring BatchArchiveName(bool singles, const std::wstring& item, const std::wstring& outputName);

// Longest archive file path, ".zip" included (a path buffer of MAX_PATH
// holds 259 and the terminator): in UTF-16 units for the wide archiver, in
// bytes of code page 932 for an archiver that takes only those.
constexpr int kMaxArchivePath = MAX_PATH - 1;

// The archive path with the ".zip" that ZipItem adds: its length in UTF-16
// units, or with ansi in bytes of the code page.
int ArchivePathLength(const std::wstring& path, bool ansi);

// Joins folder and name as "folder\name", nothing tested or normalised.
// Refused ("出力ファイルのパスが長すぎます" and the whole path, error icon)
// when the archive file would pass kMaxArchivePath; path then holds the
// whole joined text, never a cut one.
Refusal ArchivePath(const std::wstring& folder, const std::wstring& name, std::wstring& path, bool ansi = false);
